#include "game/session/TrackStart.h"
