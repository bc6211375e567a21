// Clips what its descendants draw, and where they can be hit, to its rectangle: the viewport of a
// scroll view. The clip is the rectangle's screen-aligned bounds.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectMask2D final : public Behaviour {
    RINGLINE_COMPONENT(RectMask2D)
  public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D& o) = default;

    // In screen pixels from the bottom left. False when it cannot be projected (world canvas, no camera).
    bool ScreenClipRect(Rect& out) const;
};

}  // namespace engine
