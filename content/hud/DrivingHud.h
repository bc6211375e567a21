// The driving HUD template built in code: throttle and brake sliders at the thumbs, speedometer and
// tachometer dials, the cab buttons, the three station-stop message panels and the pause button,
// all under the canvas's first child "HUD" where the locomotive looks them up.
#pragma once

#include <string>

namespace engine {
class GameObject;
struct ObjectTemplate;
}  // namespace engine

namespace content {

class DrivingHud {
  public:
    static constexpr float REFERENCE_WIDTH = 1280.0f;
    static constexpr float REFERENCE_HEIGHT = 720.0f;
    // Speedometer needle angles for TrainEngine: zero speed and the sweep to the end of the scale.
    static constexpr float SPEED_NEEDLE_ZERO = 135.0f;
    static constexpr float SPEED_NEEDLE_SWEEP = 270.0f;
    // The tachometer scale matches TrainEngine's needle formula with its default offsets.
    static constexpr float RPM_DIAL_START = 245.0f;
    static constexpr float RPM_DIAL_SWEEP = 306.0f;

    struct Options {
        int speedScale = 120;   // km/h at the end of the speedometer
        bool electric = false;  // throttle runs -1..1 (reverse below the middle)
    };

    // "HUD/DrivingHUD_<scale>" or "HUD/DrivingHUD_<scale>_Electric", registered on first use.
    static std::string TemplatePath(const Options& o);
    static const engine::ObjectTemplate* TemplateFor(const Options& o);
    static engine::GameObject* Build(const Options& o);
};

}  // namespace content
