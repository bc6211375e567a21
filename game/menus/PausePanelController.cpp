#include "game/menus/PausePanelController.h"

#include "game/menus/VaroMinimapPause.h"

namespace ringline {

void PausePanelController::PauseGame() {
    if (panel) panel->SetActive(true);
    if (minimap) minimap->PauseGame();
}

void PausePanelController::ResumeGame() {
    if (panel) panel->SetActive(false);
    if (minimap) minimap->ResumeGame();
}

void PausePanelController::QuitToMainMenu() {
    if (panel) panel->SetActive(false);
    if (minimap) minimap->QuitToMainMenu();
    else VaroMinimapPause::QuitGame(false);
}

}  // namespace ringline
