// A small scene to look at the renderer before the game world exists: rolling ground, a ring of track
// with sleepers, coloured boxes, spheres and cylinders, a see-through marker, a shadow-casting sun, a point
// lamp, a spot lamp on a post and fog.
// The screenshot tool, render tests and benchmarks build it; Options scale it up for measuring.
#pragma once

#include <memory>

namespace engine {
class Material;
}

namespace content {

class DemoScene {
  public:
    struct Options {
        // Loose objects (boxes, spheres, cylinders) scattered inside the ring.
        int objects = 40;
        // Samples per side of the ground height field.
        int groundResolution = 97;
        int sphereSegments = 24;
        int sphereRings = 16;
        // Sleepers merged into one mesh (static batching) or one object each.
        bool mergeSleepers = true;
    };
    static constexpr const char* SCENE_NAME = "Demo";
    static constexpr float RING_RADIUS = 80.0f;

    // Builds the scene into the current world and sets fog, ambient light and sky.
    static void Build(const Options& options);
    static void Build() { Build(Options{}); }
    static void Register(int buildIndex);
    // The shared see-through material of the marker boxes.
    static std::shared_ptr<engine::Material> MarkerMaterial();
};

}  // namespace content
