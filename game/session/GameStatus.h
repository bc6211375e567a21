// Whether the main menu is shown or a run is being driven; held in MainMenuController::gameStatus.
#pragma once

namespace ringline {

enum class GameStatus : int { main_menu = 0, game_play = 1 };

}  // namespace ringline
