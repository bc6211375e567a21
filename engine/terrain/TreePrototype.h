// A kind of tree painted on a terrain: the mesh and material drawn for near trees. Far trees are
// drawn as camera-facing billboards baked from the same mesh.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

struct TreePrototype {
    std::string name;
    // Modelled with its base at y = 0; one shared mesh and material per kind so near trees instance.
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

}  // namespace engine
