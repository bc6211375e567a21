#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Selectable::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    isPointerInside = false;
    isPointerDown = false;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    isPointerInside = false;
    isPointerDown = false;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::SetInteractable(bool value) {
    if (interactableFlag == value) return;
    interactableFlag = value;
    if (!value) isPointerDown = false;
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    return interactableFlag && isActiveAndEnabled();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!interactableFlag) return SelectionState::Disabled;
    if (isPointerDown && isPointerInside) return SelectionState::Pressed;
    if (isPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::graphic() const {
    return targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
}

Image* Selectable::image() const {
    return dynamic_cast<Image*>(graphic());
}

bool Selectable::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::PointerEnter || type == PointerEventType::PointerExit ||
           type == PointerEventType::PointerDown || type == PointerEventType::PointerUp;
}

void Selectable::OnPointerEvent(PointerEventType type, PointerEventData&) {
    switch (type) {
        case PointerEventType::PointerEnter:
            isPointerInside = true;
            break;
        case PointerEventType::PointerExit:
            isPointerInside = false;
            break;
        case PointerEventType::PointerDown:
            if (IsInteractable()) isPointerDown = true;
            break;
        case PointerEventType::PointerUp:
            isPointerDown = false;
            break;
        default:
            return;
    }
    EvaluateAndTransition(false);
}

void Selectable::EvaluateAndTransition(bool instant) {
    if (!isActiveAndEnabled()) return;
    DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    switch (transition) {
        case Transition::None:
            return;
        case Transition::ColorTint: {
            Graphic* g = graphic();
            if (!g) return;
            Vec4 c = state == SelectionState::Highlighted ? colors.highlightedColor
                     : state == SelectionState::Pressed   ? colors.pressedColor
                     : state == SelectionState::Disabled  ? colors.disabledColor
                                                          : colors.normalColor;
            g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
            return;
        }
        case Transition::SpriteSwap: {
            Image* img = image();
            if (!img) return;
            img->overrideSprite = state == SelectionState::Highlighted ? spriteState.highlightedSprite
                                  : state == SelectionState::Pressed   ? spriteState.pressedSprite
                                  : state == SelectionState::Disabled  ? spriteState.disabledSprite
                                                                       : nullptr;
            return;
        }
    }
}

}  // namespace engine
