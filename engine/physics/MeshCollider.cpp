#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

namespace {
// A BVH mesh shape that owns its triangles and its edge information, so it can outlive the
// collider's current shape while Bullet still refers to it.
class OwningMeshShape final : public btBvhTriangleMeshShape {
  public:
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> m)
        : btBvhTriangleMeshShape(m.get(), true), triangles(std::move(m)) {
        // Smooths contacts across shared edges so bodies do not catch on seams between triangles.
        btGenerateInternalEdgeInfo(this, &edges);
    }

  private:
    std::unique_ptr<btTriangleMesh> triangles;
    btTriangleInfoMap edges;
};

bool Usable(const TriangleMesh& m, std::string& why) {
    if (m.indices.empty() || m.indices.size() % 3 != 0) {
        why = "its index count is not a positive multiple of 3";
        return false;
    }
    for (auto i : m.indices)
        if (i >= m.vertices.size()) {
            why = "an index points past the vertices";
            return false;
        }
    return true;
}
}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> value) {
    sharedMesh = std::move(value);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    isConvex = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vec3 scale) {
    std::string why = "it has no mesh";
    if (!sharedMesh || !Usable(*sharedMesh, why)) {
        Log::Error("MeshCollider on '" + gameObject().name + "' has no usable mesh: " + why);
        return nullptr;
    }
    if (isConvex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (Vec3 v : sharedMesh->vertices) hull->addPoint(bt::ToBt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    auto triangles = std::make_unique<btTriangleMesh>(true, false);
    triangles->preallocateVertices(static_cast<int>(sharedMesh->vertices.size()));
    triangles->preallocateIndices(static_cast<int>(sharedMesh->indices.size()));
    for (Vec3 v : sharedMesh->vertices) triangles->findOrAddVertex(bt::ToBt(v * scale), false);
    const auto& idx = sharedMesh->indices;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
        triangles->addTriangleIndices(static_cast<int>(idx[i]), static_cast<int>(idx[i + 1]),
                                      static_cast<int>(idx[i + 2]));
    return std::make_unique<OwningMeshShape>(std::move(triangles));
}

}  // namespace engine
