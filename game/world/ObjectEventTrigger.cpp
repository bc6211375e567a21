#include "game/world/ObjectEventTrigger.h"
