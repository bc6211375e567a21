// Drives the UI demo scene: counts clicks, shows the slider's value on a label, a filled bar and a
// dial needle, names the strip entry last chosen, and shows a developer panel with the same count.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace content {

class UiDemoController : public engine::Behaviour {
    RINGLINE_COMPONENT(UiDemoController)
  public:
    engine::Ref<engine::Text> clicksLabel;
    engine::Ref<engine::Text> valueLabel;
    engine::Ref<engine::Text> selectedLabel;
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::RectTransform> needle;
    engine::Ref<engine::Slider> slider;
    int clicks = 0;
    std::string selected = "none";
    bool showPanel = true;

    void OnClickMe();
    void OnReset();
    void OnSliderChanged(float value);
    void OnEntry(int index);

    void Start() override;
    void OnGUI() override;

    // The dial's scale: starts lower left and runs 270 degrees clockwise.
    static constexpr float DIAL_START = 225.0f;
    static constexpr float DIAL_SWEEP = 270.0f;

    RINGLINE_OPERATIONS(UiDemoController, RINGLINE_OP(UiDemoController, OnClickMe),
                        RINGLINE_OP(UiDemoController, OnReset),
                        RINGLINE_OP(UiDemoController, OnSliderChanged),
                        RINGLINE_OP(UiDemoController, OnEntry))

  private:
    void Refresh();
};

}  // namespace content
