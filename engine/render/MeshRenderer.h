// Draws a mesh with a material at its object's placement while enabled and active in the hierarchy.
// Stop points, scene utilities and content switch renderers on and off; the renderer culls by the
// object's layer and by the world bounds this keeps up to date.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class RenderSystem;

class MeshRenderer final : public Behaviour {
    RINGLINE_COMPONENT(MeshRenderer)
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), material(std::move(mat)) {}
    // A clone shares the mesh and the material, as every copy of a template does.
    MeshRenderer(const MeshRenderer& o)
        : Behaviour(o),
          mesh(o.mesh),
          material(o.material),
          castShadows(o.castShadows),
          receiveShadows(o.receiveShadows) {}

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    // Whether it is drawn into the sun's shadow map, and whether shadows darken it.
    bool castShadows = true;
    bool receiveShadows = true;

    // World-space bounds of the mesh at the object's current placement.
    const Bounds& bounds() const;
    const Mat4& localToWorld() const;
    // Inverse transpose of the placement's rotation and scale, for normals.
    const glm::mat3& normalMatrix() const;
    // Whether its placement or mesh changed in the last STILL_FRAMES frames (its first placement does not
    // count). The sun's shadow map keeps still casters drawn and redraws only moving ones.
    bool moving() const;
    static constexpr std::int64_t STILL_FRAMES = 30;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    void Refresh() const;
    RenderSystem* registeredWith = nullptr;
    int registryIndex = -1;
    mutable Mat4 model{1.0f};
    mutable glm::mat3 normals{1.0f};
    mutable Bounds worldBounds;
    mutable std::uint64_t seenTransform = 0;
    mutable std::uint64_t seenMesh = 0;
    mutable std::uint64_t seenMeshId = 0;
    mutable std::int64_t movedFrame = -STILL_FRAMES - 1;
};

}  // namespace engine
