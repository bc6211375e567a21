#include "services/ads/VaroButtonCloseInvoke.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace ringline {

void VaroButtonCloseInvoke::Update() {
    if (!engine::Input::GetKey(engine::Key::Escape)) return;
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Invoke();
}

}  // namespace ringline
