// The main menu's controller. For now it holds the process-wide game status, which departure, the return
// to the menu, derailment, the engine sound and the back key read and write.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/session/GameStatus.h"

namespace ringline {

class MainMenuController : public engine::Behaviour {
    RINGLINE_COMPONENT(MainMenuController)

  public:
    static inline GameStatus gameStatus = GameStatus::main_menu;
};

}  // namespace ringline
