// A value between a minimum and a maximum, set by code or dragged with the pointer: a fill rectangle
// (or filled image) and a handle show it. Throttle and brake of the driving HUD are sliders.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public ILayoutController {
    RINGLINE_COMPONENT(Slider)
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& o) = default;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;

    float minValue() const { return minV; }
    float maxValue() const { return maxV; }
    bool wholeNumbers() const { return whole; }
    // Changing the range or rounding clamps the value again (and reports a change).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    float value() const { return val; }
    // Clamped to the range, rounded with wholeNumbers; onValueChanged runs when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    // Puts the fill and handle where the value says.
    void UpdateVisuals();

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
    void SetLayoutHorizontal() override { UpdateVisuals(); }
    void SetLayoutVertical() override {}
    void OnEnable() override;

    RINGLINE_OPERATIONS(Slider, RINGLINE_OP(Slider, SetValue))

  private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    int axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    void UpdateDrag(const PointerEventData& data);

    float minV = 0.0f;
    float maxV = 1.0f;
    bool whole = false;
    float val = 0.0f;
    Vec2 dragOffset{0.0f};
};

}  // namespace engine
