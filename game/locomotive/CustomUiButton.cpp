/*
 * Turns pointer events into a sprite change and a message to the event target. `checkButton`
 * separates two kinds: check buttons act on clicks alone, push buttons on press and release alone,
 * so one tap is not answered twice.
 */
#include "game/locomotive/CustomUiButton.h"

#include "engine/ui/Image.h"

namespace ringline {

using namespace engine;

void CustomUiButton::Show(const std::shared_ptr<Sprite>& sprite) {
    if (auto* image = GetComponent<Image>()) image->sprite = sprite;
}

void CustomUiButton::Send(const char* suffix) {
    // A missing receiver is reported by the message itself.
    if (eventTarget) eventTarget->SendMessage("On" + gameObject().name + suffix);
}

void CustomUiButton::OnClick() {
    if (!checkButton) return;
    buttonChecked = !buttonChecked;
    // A checked button keeps the pressed picture until the next click.
    Show(buttonChecked ? spritebuttonDown : spritebuttonUp);
    Send("Click");
}

void CustomUiButton::OnPointerDown() {
    if (checkButton) return;
    Show(spritebuttonDown);
    Send("Down");
}

void CustomUiButton::OnPointerUp() {
    if (checkButton) return;
    Show(spritebuttonUp);
    Send("Up");
}

}  // namespace ringline
