#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
    float lo = std::min(minV, maxV), hi = std::max(minV, maxV);
    v = std::clamp(v, lo, hi);
    if (whole) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float next = Clamp(v);
    if (next == val) return;
    val = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(val);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    minV = v;
    Set(val, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxV = v;
    Set(val, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    whole = v;
    Set(val, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (minV == maxV) return 0.0f;
    return Math::InverseLerp(minV, maxV, val);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minV + (maxV - minV) * Math::Clamp01(n));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (fillRect) {
        Image* fillImage = fillRect->GetComponent<Image>();
        if (fillImage && fillImage->type == Image::Type::Filled) {
            fillImage->SetFillAmount(n);
        } else {
            Vec2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
            if (reversed())
                lo[a] = 1.0f - n;
            else
                hi[a] = n;
            fillRect->SetAnchors(lo, hi);
        }
    }
    if (handleRect) {
        Vec2 lo = handleRect->anchorMin(), hi = handleRect->anchorMax();
        lo[a] = hi[a] = reversed() ? 1.0f - n : n;
        handleRect->SetAnchors(lo, hi);
    }
}

bool Slider::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::Drag || type == PointerEventType::InitializePotentialDrag ||
           Selectable::HandlesPointerEvent(type);
}

void Slider::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    Selectable::OnPointerEvent(type, data);
    if (!IsInteractable()) return;
    if (type == PointerEventType::PointerDown) {
        dragOffset = Vec2(0.0f);
        // Grabbing the handle keeps it under the pointer where it was taken instead of jumping.
        Vec2 local;
        if (handleRect && handleRect->ScreenPointToLocalPoint(data.position, local) &&
            handleRect->rect().Contains(local))
            dragOffset = local - handleRect->rect().center();
        else
            UpdateDrag(data);
    } else if (type == PointerEventType::Drag) {
        UpdateDrag(data);
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* area = nullptr;
    if (handleRect && handleRect->parentRect())
        area = handleRect->parentRect();
    else if (fillRect && fillRect->parentRect())
        area = fillRect->parentRect();
    else
        area = GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!area->ScreenPointToLocalPoint(data.position, local)) return;
    Rect r = area->rect();
    int a = axis();
    if (r.size()[a] <= 0.0f) return;
    float n = (local[a] - dragOffset[a] - r.min()[a]) / r.size()[a];
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

}  // namespace engine
