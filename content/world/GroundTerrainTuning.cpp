/*
 * On start, overwrites two detail settings of the terrain on the same object, choosing the
 * base-map distance by platform; without a terrain there it changes nothing.
 */
#include "content/world/GroundTerrainTuning.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/terrain/Terrain.h"

namespace content {

float GroundTerrainTuning::BasemapDistanceHere() const {
    return engine::Application::isMobilePlatform() ? handheldBasemapDistance : basemapDistance;
}

void GroundTerrainTuning::Start() {
    if (engine::Terrain* terrain = GetComponent<engine::Terrain>()) {
        terrain->heightmapPixelError = heightmapPixelError;
        terrain->basemapDistance = BasemapDistanceHere();
    }
}

}  // namespace content
