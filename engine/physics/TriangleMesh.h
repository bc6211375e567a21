// Triangle soup for mesh colliders (and, later, for drawing): vertices in the collider's local space
// and three indices per triangle. Shared between colliders, so it is immutable once built.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
