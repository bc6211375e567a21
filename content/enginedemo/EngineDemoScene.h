// The developer scene "EngineDemo": the engine's facilities together in one small valley. Terrain
// tiles with trees near and far, the sun's shadows, a spot-lit tunnel mouth, steam from a chimney, a
// turning windmill, and a map drawn by an orthographic camera into a texture shown on screen.
// ringline --scene EngineDemo; RINGLINE_DEMO_VIEW=N picks the viewpoint (EngineDemoViews).
#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Texture.h"
#include "engine/terrain/Terrain.h"
#include "content/enginedemo/EngineDemoViews.h"

namespace content {

class EngineDemoScene {
  public:
    static constexpr const char* SCENE_NAME = "EngineDemo";
    static constexpr int BUILD_INDEX = 12;
    static constexpr int MAP_PIXELS = 256;

    struct Handles {
        engine::Camera* camera = nullptr;
        engine::Camera* mapCamera = nullptr;
        std::shared_ptr<engine::Texture> map;
        EngineDemoViews* views = nullptr;
        engine::Light* sun = nullptr;
        std::vector<engine::Light*> spots;
        std::vector<engine::Terrain*> tiles;
        engine::Animation* windmill = nullptr;
        engine::ParticleSystem* steam = nullptr;
    };

    // Builds the scene into the current world.
    static Handles Build();
    static void Register(int buildIndex = BUILD_INDEX);
};

}  // namespace content
