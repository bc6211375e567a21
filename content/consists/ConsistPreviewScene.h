// A developer scene to look at one consist on the test loop: ground, track, sun, the follow camera
// with the cab interiors, the driving HUD and the keyboard controller. Environment settings choose
// what to show (read when the scene is built):
//   RINGLINE_PREVIEW_CONSIST   consist name (default CONVOY_LS08)
//   RINGLINE_PREVIEW_VIEW      outside | far | side | near | front | cab | tour0..tour3 (default outside)
//   RINGLINE_PREVIEW_HUD       1 to show the driving HUD
//   RINGLINE_PREVIEW_THROTTLE  a throttle value: releases the safe brake and drives off
//   RINGLINE_PREVIEW_LIGHTS    1 to switch the headlights on
//   RINGLINE_PREVIEW_NIGHT     1 for the world's night lighting
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace content {

class ConsistPreviewScene {
  public:
    static constexpr const char* SCENE_NAME = "ConsistPreview";
    static constexpr float START_DISTANCE = 300.0f;

    struct Options {
        std::string consist = "CONVOY_LS08";
        std::string view = "outside";
        bool hud = false;
        float throttle = 0.0f;
        bool lights = false;
        bool night = false;
        static Options FromEnvironment();
    };

    static void Build(const Options& o);
    static void Register(int buildIndex);
};

}  // namespace content
