#include "game/world/NPCPathController.h"
