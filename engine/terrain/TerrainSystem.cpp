#include "engine/terrain/TerrainSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/terrain/Terrain.h"

namespace engine {

void TerrainSystem::Add(Terrain* terrain) {
    if (std::find(live.begin(), live.end(), terrain) == live.end()) live.push_back(terrain);
}

void TerrainSystem::Remove(Terrain* terrain) { std::erase(live, terrain); }

void TerrainSystem::Render() {
    if (live.empty()) return;
    if (Camera* camera = Camera::main()) UpdateFor(*camera);
}

void TerrainSystem::UpdateFor(const Camera& camera) {
    UpdateFor(camera.transform().position(), camera.fieldOfView, camera.pixelHeight());
}

void TerrainSystem::UpdateFor(Vec3 eye, float fieldOfViewDegrees, float viewportHeight) {
    // A height error e at distance d covers e * pixelsPerRadian / d pixels.
    const float halfFov = std::clamp(fieldOfViewDegrees, 1.0f, 179.0f) * 0.5f * Math::Deg2Rad;
    const float pixelsPerRadian = std::max(viewportHeight, 1.0f) * 0.5f / std::tan(halfFov);
    // Building may add or drop terrains' patches, never terrains; copy anyway so a hook cannot upset the loop.
    const std::vector<Terrain*> list = live;
    for (Terrain* t : list) t->ChooseLevels(eye, pixelsPerRadian);
    // Refining only ever lowers levels, so this ends within the number of levels times the tile span.
    for (int pass = 0; pass < 256; ++pass) {
        bool changed = false;
        for (Terrain* t : list) changed = t->LimitLevels() || changed;
        if (!changed) break;
    }
    for (Terrain* t : list) t->ApplyLevels();
    for (Terrain* t : list) t->UpdateTrees(eye);
}

}  // namespace engine
