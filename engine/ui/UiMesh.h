// Triangles of one graphic in its own rectangle's space: graphics fill it, the canvas batcher moves it
// to the screen (or world) and appends it to the frame's draw list.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

struct UiVertex {
    Vec3 position;
    // Texture coordinates with t = 0 at the top row of the picture, as textures store their rows.
    Vec2 uv;
    Vec4 color;
};

class UiMesh {
  public:
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
    std::uint32_t AddVertex(Vec2 p, Vec2 uv, Vec4 color) {
        vertices.push_back({Vec3(p, 0.0f), uv, color});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }
    // uv is the texture window as (left, top, right, bottom) texture coordinates.
    void AddQuad(const Rect& r, Vec4 uv, Vec4 color) {
        std::uint32_t a = AddVertex({r.xMin(), r.yMin()}, {uv.x, uv.w}, color);
        std::uint32_t b = AddVertex({r.xMin(), r.yMax()}, {uv.x, uv.y}, color);
        std::uint32_t c = AddVertex({r.xMax(), r.yMax()}, {uv.z, uv.y}, color);
        std::uint32_t d = AddVertex({r.xMax(), r.yMin()}, {uv.z, uv.w}, color);
        AddTriangle(a, b, c);
        AddTriangle(c, d, a);
    }
};

}  // namespace engine
