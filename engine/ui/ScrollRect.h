// A scroll view: its content moves inside a viewport when dragged, scrolled or set by code, with
// elastic or clamped edges and inertia. Menus' strips and lists use it; a RectMask2D clips them.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// Motion counts real time, so it also moves while the game is paused.
class ScrollRect : public Behaviour, public PointerHandler {
    RINGLINE_COMPONENT(ScrollRect)
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    // Copies the settings; motion starts at rest.
    ScrollRect(const ScrollRect& o)
        : Behaviour(o),
          content(o.content),
          viewport(o.viewport),
          horizontal(o.horizontal),
          vertical(o.vertical),
          movementType(o.movementType),
          elasticity(o.elasticity),
          inertia(o.inertia),
          decelerationRate(o.decelerationRate),
          scrollSensitivity(o.scrollSensitivity),
          onValueChanged(o.onValueChanged) {}

    Ref<RectTransform> content;
    // The visible area; this object's own rectangle when empty.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds an elastic overshoot takes to settle.
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the velocity left after one second.
    float decelerationRate = 0.135f;
    // Canvas units per wheel step.
    float scrollSensitivity = 20.0f;
    // The normalised position whenever the content moved.
    UiEvent<Vec2> onValueChanged;

    RectTransform* rectTransform() const;
    Vec2 velocity() const { return speed; }
    void StopMovement() { speed = Vec2(0.0f); }
    bool dragging() const { return isDragging; }
    // 0 at the left (bottom), 1 at the right (top) end of the content.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    // The viewport's rectangle and the content's bounds in the viewport's space.
    Rect viewBounds() const;
    Rect contentBounds() const;

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    RectTransform* ViewRect() const;
    // Content bounds, widened to the view where the content is smaller (placed by its pivot).
    Rect AdjustedContentBounds() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void SetNormalized(int axis, float value);
    float Normalized(int axis) const;

    Vec2 speed{0.0f};
    bool isDragging = false;
    Vec2 pointerStartLocal{0.0f};
    Vec2 contentStart{0.0f};
    Vec2 previousPosition{0.0f};
    bool hasPrevious = false;
};

}  // namespace engine
