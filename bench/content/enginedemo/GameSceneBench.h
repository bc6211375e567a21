// The game-like scene the frame benchmark draws: four linked 1 km terrain tiles with trees, a 6 km
// loop of track through them, 30 cottages beside it (two with steaming chimneys), a 10-vehicle train
// standing on it, one shadow-casting sun and eight spot lamps by the line, built from the EngineDemo
// pieces and the world's track look.
#pragma once

#include <memory>
#include <vector>

#include "content/track/TrackSpline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/terrain/Terrain.h"

namespace bench {

struct GameScene {
    std::shared_ptr<content::TrackSpline> line;
    std::vector<engine::Terrain*> tiles;
    std::vector<engine::Light*> spots;
    std::vector<engine::ParticleSystem*> steam;
    std::vector<engine::MeshRenderer*> trainLooks;
    engine::Light* sun = nullptr;
    engine::Camera* camera = nullptr;
    int buildings = 0;
    int vehicles = 0;

    static constexpr float TRAIN_AT = 400.0f;  // the locomotive's distance along the line

    static GameScene Build();
    // Beside the line ahead of the train, looking back along it (the game's menu view), 4 m up.
    void GroundView() const;
    // 600 m over the block's southern edge, looking over all four tiles.
    void HighView() const;
};

}  // namespace bench
