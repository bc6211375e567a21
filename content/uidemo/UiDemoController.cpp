#include "content/uidemo/UiDemoController.h"

#include <cstdio>

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/GuiLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content {

void UiDemoController::Start() {
    Refresh();
}

void UiDemoController::OnClickMe() {
    ++clicks;
    Refresh();
}

void UiDemoController::OnReset() {
    clicks = 0;
    Refresh();
}

void UiDemoController::OnSliderChanged(float) {
    Refresh();
}

void UiDemoController::OnEntry(int index) {
    selected = "Station " + std::to_string(index);
    Refresh();
}

void UiDemoController::Refresh() {
    float v = slider ? slider->value() : 0.0f;
    if (clicksLabel) clicksLabel->text = "Clicks: " + std::to_string(clicks);
    if (valueLabel) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "Throttle %.0f%%", v * 100.0f);
        valueLabel->text = buf;
    }
    if (selectedLabel) selectedLabel->text = "Selected: " + selected;
    if (bar) bar->SetFillAmount(v);
    // The needle sprite points up (90 degrees); turn it onto the scale.
    if (needle) needle->transform().SetLocalEulerAngles({0.0f, 0.0f, DIAL_START - DIAL_SWEEP * v - 90.0f});
}

void UiDemoController::OnGUI() {
    if (!showPanel) return;
    const float w = 280.0f;
    engine::GuiLayout::BeginArea({static_cast<float>(engine::Screen::width) - w - 12.0f, 12.0f, w, 132.0f});
    engine::GuiLayout::Label("Developer panel");
    engine::GuiLayout::Label("Clicks: " + std::to_string(clicks) + "   Selected: " + selected);
    if (engine::GuiLayout::Button("Add a click", 32.0f)) OnClickMe();
    engine::GuiLayout::EndArea();
}

}  // namespace content
