#include "game/menus/MainMenuController.h"
