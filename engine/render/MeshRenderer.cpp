#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::Refresh() const {
    const Transform& t = transform();
    const std::uint64_t meshVersion = mesh ? mesh->version() : 0;
    const std::uint64_t meshId = mesh ? mesh->id() : 0;
    if (seenTransform == t.version() && seenMesh == meshVersion && seenMeshId == meshId) return;
    if (seenTransform != 0) movedFrame = Time::frameCount;
    if (seenTransform != t.version()) {
        model = t.localToWorldMatrix();
        const glm::mat3 m3(model);
        // A zero scale has no inverse; its normals do not matter, it covers no pixels.
        normals = std::abs(glm::determinant(m3)) > 1e-12f ? glm::inverseTranspose(m3) : glm::mat3(1.0f);
    }
    worldBounds = mesh ? mesh->bounds().Transformed(model) : Bounds{};
    seenTransform = t.version();
    seenMesh = meshVersion;
    seenMeshId = meshId;
}

const Bounds& MeshRenderer::bounds() const {
    Refresh();
    return worldBounds;
}

const Mat4& MeshRenderer::localToWorld() const {
    Refresh();
    return model;
}

bool MeshRenderer::moving() const {
    Refresh();
    return Time::frameCount - movedFrame <= STILL_FRAMES;
}

const glm::mat3& MeshRenderer::normalMatrix() const {
    Refresh();
    return normals;
}

void MeshRenderer::OnEnable() {
    registeredWith = &World::Current().Get<RenderSystem>();
    registeredWith->AddRenderer(this);
}

void MeshRenderer::OnDisable() {
    if (registeredWith) registeredWith->RemoveRenderer(this);
    registeredWith = nullptr;
}

}  // namespace engine
