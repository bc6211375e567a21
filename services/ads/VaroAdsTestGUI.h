// Developer panel of the advert hooks (interstitial, rewarded, banner, quit) with a line telling when a
// rewarded video finished; drawn with the immediate-mode GUI. The service test scene carries it.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace ringline {

class VaroAdsTestGUI : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroAdsTestGUI)

  public:
    // Look of the panel area.
    struct Style {
        engine::Vec4 background{0.0f, 0.0f, 0.0f, 0.6f};
        engine::Vec2 padding{8.0f, 8.0f};
        float fontScale = 1.5f;
    };
    // The area and the button height for a screen, in whole pixels.
    struct Geometry {
        int x, y, width, height, buttonHeight;
        bool operator==(const Geometry&) const = default;
    };
    static constexpr const char* WAITING = "waiting rewarded to finish...";
    static constexpr const char* RECEIVED = "RECEIVED REWARDED COMPLETED";

    Style layout;
    std::string rewarded = WAITING;

    VaroAdsTestGUI() = default;
    VaroAdsTestGUI(const VaroAdsTestGUI& other) : Behaviour(other), layout(other.layout) {}

    static Geometry PanelGeometry(int screenWidth, int screenHeight);

    void Start() override;
    void OnDestroy() override;
    void OnGUI() override;
    void onRewardedFinish() { rewarded = RECEIVED; }

  private:
    engine::EventHandle subscription;
};

}  // namespace ringline
