// The settings panel, opened from the menu and from the pause panel: speed unit, volumes and quality
// level, each change stored at once through GameSettings.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace ringline {

class SettingsPanelController : public engine::Behaviour {
    RINGLINE_COMPONENT(SettingsPanelController)
  public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Slider> masterVolume;
    engine::Ref<engine::Slider> effectsVolume;
    engine::Ref<engine::Slider> engineVolume;
    engine::Ref<engine::Slider> qualityLevel;
    engine::Ref<engine::Text> qualityName;
    engine::Ref<engine::Text> speedUnit;
    static constexpr float FIT_MARGIN = 0.96f;

    void Start() override;
    // The panel's "Box" shrinks to stay whole on the screen when the banner takes room from a short one.
    void LateUpdate() override;
    void Open();
    void Close();
    void ToggleSpeedUnit();

    RINGLINE_OPERATIONS(SettingsPanelController, RINGLINE_OP(SettingsPanelController, Open),
                        RINGLINE_OP(SettingsPanelController, Close),
                        RINGLINE_OP(SettingsPanelController, ToggleSpeedUnit))

  private:
    void Refresh();
};

}  // namespace ringline
