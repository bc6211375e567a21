// A collider made of a triangle mesh. Concave meshes are static geometry (track beds, platforms,
// tunnels); set convex to wrap the vertices in a hull, which also works on a moving body.
#pragma once

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

class MeshCollider final : public Collider {
    RINGLINE_COMPONENT(MeshCollider)
  public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& o) : Collider(o), sharedMesh(o.sharedMesh), isConvex(o.isConvex) {}

    const std::shared_ptr<const TriangleMesh>& mesh() const { return sharedMesh; }
    void SetMesh(std::shared_ptr<const TriangleMesh> value);
    bool convex() const { return isConvex; }
    void SetConvex(bool value);

  protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) override;
    bool IsConcave() const override { return !isConvex; }

  private:
    std::shared_ptr<const TriangleMesh> sharedMesh;
    bool isConvex = false;
};

}  // namespace engine
