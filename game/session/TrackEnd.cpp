#include "game/session/TrackEnd.h"
