#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0.0f;
    }
    return output;
}
}  // namespace

RectTransform* ScrollRect::rectTransform() const {
    return GetComponent<RectTransform>();
}

RectTransform* ScrollRect::ViewRect() const {
    if (viewport) return viewport.get();
    return GetComponent<RectTransform>();
}

Rect ScrollRect::viewBounds() const {
    RectTransform* v = ViewRect();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
    RectTransform* v = ViewRect();
    if (!content || !v) return {};
    Mat4 toView = glm::inverse(v->CanvasMatrix()) * content->CanvasMatrix();
    Vec3 corners[4];
    content->GetLocalCorners(corners);
    float inf = std::numeric_limits<float>::max();
    Vec2 lo{inf, inf}, hi{-inf, -inf};
    for (Vec3 c : corners) {
        Vec2 p = Vec2(toView * Vec4(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Rect ScrollRect::AdjustedContentBounds() const {
    Rect view = viewBounds();
    Rect c = contentBounds();
    if (!content) return c;
    Vec2 pivot = content->pivot();
    for (int a = 0; a < 2; ++a) {
        float excess = view.size()[a] - c.size()[a];
        if (excess > 0.0f) {
            float centre = c.min()[a] + c.size()[a] * 0.5f - excess * (pivot[a] - 0.5f);
            float lo = centre - view.size()[a] * 0.5f;
            if (a == 0) {
                c.x = lo;
                c.width = view.width;
            } else {
                c.y = lo;
                c.height = view.height;
            }
        }
    }
    return c;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{0.0f};
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view = viewBounds();
    Rect c = AdjustedContentBounds();
    bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        float lo = c.min()[a] + delta[a], hi = c.max()[a] + delta[a];
        float maxOffset = view.max()[a] - hi;
        float minOffset = view.min()[a] - lo;
        if (minOffset < -0.001f)
            offset[a] = minOffset;
        else if (maxOffset > 0.001f)
            offset[a] = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    if (!content) return;
    Vec2 current = content->anchoredPosition();
    if (!horizontal) p.x = current.x;
    if (!vertical) p.y = current.y;
    if (p != current) content->SetAnchoredPosition(p);
}

float ScrollRect::Normalized(int axis) const {
    Rect view = viewBounds();
    Rect c = contentBounds();
    float hidden = c.size()[axis] - view.size()[axis];
    if (hidden <= 0.0f) return view.min()[axis] > c.min()[axis] ? 1.0f : 0.0f;
    return (view.min()[axis] - c.min()[axis]) / hidden;
}

Vec2 ScrollRect::normalizedPosition() const {
    return {Normalized(0), Normalized(1)};
}

void ScrollRect::SetNormalized(int axis, float value) {
    if (!content) return;
    Rect view = viewBounds();
    Rect c = contentBounds();
    float hidden = c.size()[axis] - view.size()[axis];
    float wantedMin = view.min()[axis] - value * hidden;
    Vec2 p = content->anchoredPosition();
    p[axis] += wantedMin - c.min()[axis];
    if (p != content->anchoredPosition()) {
        content->SetAnchoredPosition(p);
        speed[axis] = 0.0f;
    }
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

bool ScrollRect::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::InitializePotentialDrag || type == PointerEventType::BeginDrag ||
           type == PointerEventType::Drag || type == PointerEventType::EndDrag ||
           type == PointerEventType::Scroll;
}

void ScrollRect::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    RectTransform* view = ViewRect();
    if (!content || !view) return;
    switch (type) {
        case PointerEventType::InitializePotentialDrag:
            speed = Vec2(0.0f);
            break;
        case PointerEventType::BeginDrag: {
            // From where the press began, so the content stays under the finger past the drag threshold.
            Vec2 local;
            if (!view->ScreenPointToLocalPoint(data.pressPosition, local)) return;
            pointerStartLocal = local;
            contentStart = content->anchoredPosition();
            isDragging = true;
            break;
        }
        case PointerEventType::Drag: {
            if (!isDragging) return;
            Vec2 local;
            if (!view->ScreenPointToLocalPoint(data.position, local)) return;
            Vec2 position = contentStart + (local - pointerStartLocal);
            Vec2 offset = CalculateOffset(position - content->anchoredPosition());
            position += offset;
            if (movementType == MovementType::Elastic) {
                Rect vb = viewBounds();
                for (int a = 0; a < 2; ++a)
                    if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], vb.size()[a]);
            }
            SetContentAnchoredPosition(position);
            break;
        }
        case PointerEventType::EndDrag:
            isDragging = false;
            break;
        case PointerEventType::Scroll: {
            Vec2 delta = data.scrollDelta;
            // Wheel up shows what is above: the content moves down.
            delta.y = -delta.y;
            if (vertical && !horizontal) {
                if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
                delta.x = 0.0f;
            }
            if (horizontal && !vertical) {
                if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
                delta.y = 0.0f;
            }
            Vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
            if (movementType == MovementType::Clamped)
                position += CalculateOffset(position - content->anchoredPosition());
            SetContentAnchoredPosition(position);
            break;
        }
        default:
            break;
    }
}

void ScrollRect::OnDisable() {
    isDragging = false;
    speed = Vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime;
    Vec2 offset = CalculateOffset(Vec2(0.0f));
    if (!isDragging && dt > 0.0f && (offset != Vec2(0.0f) || speed != Vec2(0.0f))) {
        Vec2 position = content->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                float v = speed[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], v, elasticity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                speed[a] = v;
            } else if (inertia) {
                speed[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(speed[a]) < 1.0f) speed[a] = 0.0f;
                position[a] += speed[a] * dt;
            } else {
                speed[a] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    Vec2 now = content->anchoredPosition();
    if (isDragging && inertia && dt > 0.0f && hasPrevious) {
        Vec2 measured = (now - previousPosition) / dt;
        speed = speed + (measured - speed) * std::min(1.0f, dt * 10.0f);
    }
    if (!hasPrevious || now != previousPosition) {
        if (hasPrevious) onValueChanged.Invoke(normalizedPosition());
        previousPosition = now;
        hasPrevious = true;
    }
}

}  // namespace engine
