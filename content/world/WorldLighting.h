// The sky, fog and sun of the world, by day and for the night run, and the far clip that goes with the
// fog: 2000 m with fog from 1500 m on desktop, 350 m with fog from 310 m on phones (the renderer also
// scales them by the quality level's draw distance), and how many lamps light at once. At night the
// platform lamps come on.
#pragma once

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace content {

class LightAndTreeBudget;

struct WorldLighting {
    static constexpr float DESKTOP_FAR_CLIP = 2000.0f;
    static constexpr float DESKTOP_FOG_START = 1500.0f;
    static constexpr float MOBILE_FAR_CLIP = 350.0f;
    static constexpr float MOBILE_FOG_START = 310.0f;
    static constexpr float DESKTOP_TREE_DISTANCE = 700.0f;
    static constexpr float MOBILE_TREE_DISTANCE = 300.0f;
    // Lamps lit at once round the camera. Every pixel a lamp's range touches is shaded with it, so on
    // phones only the nearest few light the tunnel walls; the farther ones still show their glowing heads.
    static constexpr int DESKTOP_MAX_LAMPS = 6;
    static constexpr int MOBILE_MAX_LAMPS = 3;

    // Sets the global look and the sun; the budget lets the platform lamps on at night only.
    static void Apply(engine::Light& sun, LightAndTreeBudget* budget, bool night);
    static void SetViewDistance(engine::Camera* camera, LightAndTreeBudget* budget, bool mobile);
};

}  // namespace content
