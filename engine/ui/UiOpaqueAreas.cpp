#include "engine/ui/UiOpaqueAreas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr float OPAQUE_ALPHA = 0.999f;
constexpr std::size_t SCAN_CACHE_LIMIT = 4096;

struct Quad {
    Vec2 lo, hi, uvLo, uvHi;
};

float Area(Vec2 a, Vec2 b, Vec2 c) {
    return 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Two triangles that together are exactly an axis-aligned rectangle with opaque corners (a quad turned on
// screen is left out). Whatever way its texture runs, its texels lie inside its corners' texture box.
bool AsQuad(const UiDrawList& list, std::uint32_t first, Quad& q) {
    const UiVertex* v[6];
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t index = list.indices[first + i];
        if (index >= list.vertices.size()) return false;
        v[i] = &list.vertices[index];
        if (v[i]->color.w < OPAQUE_ALPHA) return false;
    }
    q.lo = q.hi = Vec2(v[0]->position);
    q.uvLo = q.uvHi = v[0]->uv;
    for (const UiVertex* p : v) {
        q.lo = glm::min(q.lo, Vec2(p->position));
        q.hi = glm::max(q.hi, Vec2(p->position));
        q.uvLo = glm::min(q.uvLo, p->uv);
        q.uvHi = glm::max(q.uvHi, p->uv);
    }
    const float eps = 1e-3f;
    for (const UiVertex* p : v) {
        const bool cornerX = std::fabs(p->position.x - q.lo.x) < eps || std::fabs(p->position.x - q.hi.x) < eps;
        const bool cornerY = std::fabs(p->position.y - q.lo.y) < eps || std::fabs(p->position.y - q.hi.y) < eps;
        if (!cornerX || !cornerY) return false;
    }
    const Vec2 size = q.hi - q.lo;
    const float areas = Area(Vec2(v[0]->position), Vec2(v[1]->position), Vec2(v[2]->position)) +
                        Area(Vec2(v[3]->position), Vec2(v[4]->position), Vec2(v[5]->position));
    return size.x > 0 && size.y > 0 && std::fabs(areas - size.x * size.y) <= 1e-3f * size.x * size.y;
}

}  // namespace

bool UiOpaqueAreas::OpaqueTexels(const Texture& texture, Vec2 uvMin, Vec2 uvMax, float texelsPerPixel) {
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0 || texture.isRenderTarget()) return false;
    if (texture.pixels().size() < static_cast<std::size_t>(w) * h * 4) return false;
    // Filtering reaches a texel beyond the box, and mipmaps of a shrunk picture blend wider.
    float reach = texture.filter == Texture::Filter::Point ? 0.0f : 1.0f;
    if (texture.filter == Texture::Filter::Trilinear) reach += std::max(1.0f, 2.0f * texelsPerPixel);
    const float u0 = uvMin.x * w - reach, u1 = uvMax.x * w + reach;
    const float v0 = uvMin.y * h - reach, v1 = uvMax.y * h + reach;
    if (texture.wrap == Texture::Wrap::Repeat && (u0 < 0 || v0 < 0 || u1 > w || v1 > h)) return false;
    const int x0 = std::clamp(static_cast<int>(std::floor(u0)), 0, w - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(u1)) - 1, 0, w - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(v0)), 0, h - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(v1)) - 1, 0, h - 1);
    const ScanKey key{texture.id(), texture.version(),
                      static_cast<std::uint64_t>(x0) | static_cast<std::uint64_t>(x1) << 16 |
                          static_cast<std::uint64_t>(y0) << 32 | static_cast<std::uint64_t>(y1) << 48};
    if (auto it = scans.find(key); it != scans.end()) return it->second;
    bool opaque = true;
    const std::uint8_t* px = texture.pixels().data();
    for (int y = y0; y <= y1 && opaque; ++y)
        for (int x = x0; x <= x1; ++x)
            if (px[(static_cast<std::size_t>(y) * w + x) * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    if (scans.size() >= SCAN_CACHE_LIMIT) scans.clear();
    scans.emplace(key, opaque);
    return opaque;
}

void UiOpaqueAreas::Find(const UiDrawList& list, int width, int height, std::vector<PixelBox>& out) {
    out.clear();
    if (list.screenWidth <= 0 || list.screenHeight <= 0) return;
    const float sx = static_cast<float>(width) / static_cast<float>(list.screenWidth);
    const float sy = static_cast<float>(height) / static_cast<float>(list.screenHeight);
    for (const UiDrawList::Command& cmd : list.commands) {
        if (cmd.worldSpace) continue;
        for (std::uint32_t i = 0; i + 6 <= cmd.indexCount; i += 6) {
            Quad q;
            if (!AsQuad(list, cmd.firstIndex + i, q)) continue;
            Vec2 lo = q.lo, hi = q.hi;
            if (cmd.clip) {
                lo = glm::max(lo, cmd.clipRect.min());
                hi = glm::min(hi, cmd.clipRect.max());
            }
            const int x0 = static_cast<int>(std::ceil(lo.x * sx)), x1 = static_cast<int>(std::floor(hi.x * sx));
            const int y0 = static_cast<int>(std::ceil(lo.y * sy)), y1 = static_cast<int>(std::floor(hi.y * sy));
            if (x1 - x0 < MIN_SIDE || y1 - y0 < MIN_SIDE) continue;
            if (cmd.texture) {
                const float texelsPerPixel =
                    std::max((q.uvHi.x - q.uvLo.x) * cmd.texture->width() / (q.hi.x - q.lo.x),
                             (q.uvHi.y - q.uvLo.y) * cmd.texture->height() / (q.hi.y - q.lo.y));
                if (!OpaqueTexels(*cmd.texture, q.uvLo, q.uvHi, texelsPerPixel)) continue;
            }
            out.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
    std::sort(out.begin(), out.end(), [](const PixelBox& a, const PixelBox& b) {
        return static_cast<long long>(a.width) * a.height > static_cast<long long>(b.width) * b.height;
    });
    // A box inside a bigger one (a button on its panel) adds nothing.
    std::vector<PixelBox> kept;
    for (const PixelBox& b : out) {
        const bool inside = std::any_of(kept.begin(), kept.end(), [&b](const PixelBox& k) {
            return b.x >= k.x && b.y >= k.y && b.x + b.width <= k.x + k.width && b.y + b.height <= k.y + k.height;
        });
        if (!inside) kept.push_back(b);
        if (kept.size() == MAX_BOXES) break;
    }
    out.swap(kept);
}

}  // namespace engine
