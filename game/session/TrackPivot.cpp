#include "game/session/TrackPivot.h"
