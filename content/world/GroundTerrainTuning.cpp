#include "content/world/GroundTerrainTuning.h"

#include "engine/core/GameObject.h"
#include "engine/terrain/Terrain.h"

namespace content {

void GroundTerrainTuning::Start() {
    if (engine::Terrain* terrain = GetComponent<engine::Terrain>()) {
        terrain->heightmapPixelError = heightmapPixelError;
        terrain->basemapDistance = basemapDistance;
    }
}

}  // namespace content
