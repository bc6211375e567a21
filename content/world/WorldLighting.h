// The sky, fog and sun of the world, by day and for the night run, and the far clip that goes with the
// fog: 2000 m with fog from 1500 m on desktop, 350 m with fog from 310 m on phones (the renderer also
// scales them by the quality level's draw distance). At night the platform lamps come on.
#pragma once

#include <vector>

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace content {

struct WorldLighting {
    static constexpr float DESKTOP_FAR_CLIP = 2000.0f;
    static constexpr float DESKTOP_FOG_START = 1500.0f;
    static constexpr float MOBILE_FAR_CLIP = 350.0f;
    static constexpr float MOBILE_FOG_START = 310.0f;

    // Sets the global look and the sun; `lamps` are switched on at night only.
    static void Apply(engine::Light& sun, const std::vector<engine::Light*>& lamps, bool night);
    static void SetViewDistance(engine::Camera* camera, bool mobile);
};

}  // namespace content
