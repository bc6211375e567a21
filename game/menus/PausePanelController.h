// On the driving HUD's root: the HUD's pause button opens the pause panel and pauses the game; the
// panel's buttons resume or quit to the menu through the panel's minimap.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ringline {

class VaroMinimapPause;

class PausePanelController : public engine::Behaviour {
    RINGLINE_COMPONENT(PausePanelController)
  public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<VaroMinimapPause> minimap;

    void PauseGame();
    void ResumeGame();
    void QuitToMainMenu();
    bool isPaused() const { return panel && panel->activeSelf(); }

    RINGLINE_OPERATIONS(PausePanelController, RINGLINE_OP(PausePanelController, PauseGame),
                        RINGLINE_OP(PausePanelController, ResumeGame),
                        RINGLINE_OP(PausePanelController, QuitToMainMenu))
};

}  // namespace ringline
