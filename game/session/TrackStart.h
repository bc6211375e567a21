// Marks the start of a stretch of track in the scene, for authoring; nothing in the game reads it.
#pragma once

#include "engine/core/Behaviour.h"

namespace ringline {

class TrackStart : public engine::Behaviour {
    RINGLINE_COMPONENT(TrackStart)
};

}  // namespace ringline
