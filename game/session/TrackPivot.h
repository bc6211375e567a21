// Marks a pivot point of a stretch of track, numbered along it, for authoring; nothing in the game reads it.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace ringline {

class TrackPivot : public engine::Behaviour {
    RINGLINE_COMPONENT(TrackPivot)
  public:
    std::int32_t indice = 0;
};

}  // namespace ringline
