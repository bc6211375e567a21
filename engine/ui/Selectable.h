// Base of the interactive widgets (buttons, sliders): the interactable flag and the look per state,
// shown by tinting or swapping the sprite of a target graphic.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;
class Image;
class RectTransform;
class Sprite;

// States: normal, highlighted under the pointer, pressed (pointer down and still over it), disabled.
class Selectable : public Behaviour, public PointerHandler {
  public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
    struct SpriteState {
        std::shared_ptr<Sprite> highlightedSprite;
        std::shared_ptr<Sprite> pressedSprite;
        std::shared_ptr<Sprite> disabledSprite;
    };

    Selectable() = default;
    // Copies the settings; pointer state starts clear.
    Selectable(const Selectable& o)
        : Behaviour(o),
          transition(o.transition),
          colors(o.colors),
          spriteState(o.spriteState),
          targetGraphic(o.targetGraphic),
          interactableFlag(o.interactableFlag) {}

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    // The graphic that shows the state; the object's own graphic when empty at Awake.
    Ref<Graphic> targetGraphic;

    RectTransform* rectTransform() const;
    bool interactable() const { return interactableFlag; }
    void SetInteractable(bool value);
    // Active, enabled and interactable.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // targetGraphic, else the object's own graphic.
    Graphic* graphic() const;
    // That graphic when it is an image.
    Image* image() const;

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    bool isPointerInside = false;
    bool isPointerDown = false;
    void EvaluateAndTransition(bool instant);
    virtual void DoStateTransition(SelectionState state, bool instant);

  private:
    bool interactableFlag = true;
};

}  // namespace engine
