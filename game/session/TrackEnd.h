// Marks the end of a stretch of track in the scene, for authoring; nothing in the game reads it.
#pragma once

#include "engine/core/Behaviour.h"

namespace ringline {

class TrackEnd : public engine::Behaviour {
    RINGLINE_COMPONENT(TrackEnd)
};

}  // namespace ringline
