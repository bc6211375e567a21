// Per-object drawing state of a graphic that is not its own stored colour: the colour multiplier that
// cross-fades and button transitions animate, and a cull flag. Every graphic gets one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasRenderer final : public Component {
    RINGLINE_COMPONENT(CanvasRenderer)
  public:
    CanvasRenderer() = default;
    CanvasRenderer(const CanvasRenderer& o) : Component(o), cull(o.cull), multiplier(o.multiplier) {}

    // Drawn graphics skip a culled renderer; it also takes no pointer events.
    bool cull = false;

    Vec4 GetColor() const { return multiplier; }
    void SetColor(Vec4 c) { multiplier = c; }
    float GetAlpha() const { return multiplier.w; }
    void SetAlpha(float a) { multiplier.w = a; }

  private:
    Vec4 multiplier{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
