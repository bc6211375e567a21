// One ground texture of a terrain: what layer i of the alpha maps paints, repeated every tileSize
// world units.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct TerrainLayer {
    std::string name;
    std::shared_ptr<Texture> diffuseTexture;
    // World size of one repeat of the texture along x and z.
    Vec2 tileSize{15, 15};
};

}  // namespace engine
