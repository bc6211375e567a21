#include "engine/terrain/TreeBillboardAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

// Stable per-texel noise for the dissolve pattern.
float Dither(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

struct Canvas {
    int width;
    int height;
    int offsetX;
    std::vector<std::uint8_t>& rgba;
    std::vector<float> depth;
};

void DrawTriangle(Canvas& c, const Vec3 p[3], const Vec2 uv[3], Vec4 color, const Texture* tex) {
    const float minX = std::floor(std::min({p[0].x, p[1].x, p[2].x}));
    const float maxX = std::ceil(std::max({p[0].x, p[1].x, p[2].x}));
    const float minY = std::floor(std::min({p[0].y, p[1].y, p[2].y}));
    const float maxY = std::ceil(std::max({p[0].y, p[1].y, p[2].y}));
    const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (std::fabs(area) < 1e-9f) return;
    for (int y = std::max(0, static_cast<int>(minY)); y < std::min(c.height, static_cast<int>(maxY) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(minX)); x < std::min(c.width, static_cast<int>(maxX) + 1); ++x) {
            const float sx = x + 0.5f, sy = y + 0.5f;
            const float w0 = ((p[1].x - sx) * (p[2].y - sy) - (p[2].x - sx) * (p[1].y - sy)) / area;
            const float w1 = ((p[2].x - sx) * (p[0].y - sy) - (p[0].x - sx) * (p[2].y - sy)) / area;
            const float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
            float& d = c.depth[static_cast<std::size_t>(y) * c.width + x];
            if (z >= d) continue;
            d = z;
            Vec4 texel{1.0f};
            if (tex && tex->width() > 0) {
                const Vec2 t = uv[0] * w0 + uv[1] * w1 + uv[2] * w2;
                const float u = t.x - std::floor(t.x), v = t.y - std::floor(t.y);
                texel = tex->GetPixel(std::min(static_cast<int>(u * tex->width()), tex->width() - 1),
                                      std::min(static_cast<int>(v * tex->height()), tex->height() - 1));
            }
            const Vec4 out = color * texel;
            const std::size_t atlasWidth = c.rgba.size() / 4 / static_cast<std::size_t>(c.height);
            std::uint8_t* px = &c.rgba[(static_cast<std::size_t>(y) * atlasWidth + c.offsetX + x) * 4];
            for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(std::lround(Math::Clamp01(out[k]) * 255));
            const float alpha = out.w < 0.5f ? 0.0f : 0.5f + 0.5f * Dither(c.offsetX + x, y);
            px[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
}

}  // namespace

TreeBillboardAtlas TreeBillboardAtlas::Bake(const std::vector<TreePrototype>& prototypes, int cellWidth,
                                            int cellHeight) {
    TreeBillboardAtlas atlas;
    const int count = std::max<int>(1, static_cast<int>(prototypes.size()));
    const int atlasWidth = cellWidth * count;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(atlasWidth) * cellHeight * 4, 0);
    // The sun of the picture: from above, a little to the left and in front.
    const Vec3 light = glm::normalize(Vec3(-0.4f, 0.8f, -0.45f));
    for (int i = 0; i < static_cast<int>(prototypes.size()); ++i) {
        const TreePrototype& proto = prototypes[static_cast<std::size_t>(i)];
        Entry e;
        if (proto.mesh && !proto.mesh->vertices.empty() && !proto.mesh->bounds().empty()) {
            const Mesh& mesh = *proto.mesh;
            const Bounds b = mesh.bounds();
            const float halfWidth = std::max({std::fabs(b.min.x), std::fabs(b.max.x), std::fabs(b.min.z),
                                              std::fabs(b.max.z), 1e-3f});
            e.width = 2.0f * halfWidth;
            e.height = std::max(b.max.y - b.min.y, 1e-3f);
            e.bottom = b.min.y;
            // Keep the aspect: the picture fills the cell's height and is centred across it.
            const float pxPerUnit = std::min(cellHeight / e.height, cellWidth / e.width);
            const float usedWidth = e.width * pxPerUnit;
            const float left = (cellWidth - usedWidth) * 0.5f;
            Canvas canvas{cellWidth, cellHeight, i * cellWidth, rgba,
                          std::vector<float>(static_cast<std::size_t>(cellWidth) * cellHeight,
                                             std::numeric_limits<float>::max())};
            const Vec4 base = proto.material ? proto.material->color : Vec4(1.0f);
            const Texture* tex = proto.material ? proto.material->texture.get() : nullptr;
            for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
                Vec3 p[3];
                Vec2 uv[3];
                Vec4 vc{0.0f};
                Vec3 world[3];
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t idx = mesh.indices[t + static_cast<std::size_t>(k)];
                    world[k] = mesh.vertices[idx];
                    p[k] = {left + (world[k].x + halfWidth) * pxPerUnit,
                            cellHeight - (world[k].y - b.min.y) * pxPerUnit, world[k].z};
                    uv[k] = idx < mesh.uv.size() ? mesh.uv[idx] : Vec2(0.0f);
                    vc += (idx < mesh.colors.size() ? mesh.colors[idx] : Vec4(1.0f)) / 3.0f;
                }
                Vec3 n = Mesh::FaceNormal(world[0], world[1], world[2]);
                const float len = glm::length(n);
                n = len > 0 ? n / len : Vec3(0, 1, 0);
                const float shade = 0.5f + 0.5f * std::fabs(glm::dot(n, light));
                Vec4 color = base * vc;
                color = Vec4(Vec3(color) * shade, color.w);
                DrawTriangle(canvas, p, uv, color, tex);
            }
            // Cut-out texels take the picture's mean colour, so filtering at the silhouette does not
            // darken it.
            Vec4 sum{0.0f};
            for (int y = 0; y < cellHeight; ++y)
                for (int x = 0; x < cellWidth; ++x) {
                    const std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * atlasWidth + i * cellWidth + x) * 4];
                    if (px[3] > 0) sum += Vec4(px[0], px[1], px[2], 1.0f);
                }
            if (sum.w > 0)
                for (int y = 0; y < cellHeight; ++y)
                    for (int x = 0; x < cellWidth; ++x) {
                        std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * atlasWidth + i * cellWidth + x) * 4];
                        if (px[3] == 0)
                            for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(std::lround(sum[k] / sum.w));
                    }
            const float u0 = static_cast<float>(i * cellWidth) + left, u1 = u0 + usedWidth;
            // v = 0 is the top row: the tree stands on the cell's bottom edge.
            e.uvMin = {u0 / atlasWidth, std::max(0.0f, 1.0f - e.height * pxPerUnit / cellHeight)};
            e.uvMax = {u1 / atlasWidth, 1.0f};
            e.valid = true;
        }
        atlas.entries.push_back(e);
    }
    atlas.texture = std::make_shared<Texture>(atlasWidth, cellHeight, std::move(rgba));
    atlas.texture->name = "Tree billboards";
    atlas.texture->wrap = Texture::Wrap::Clamp;
    return atlas;
}

}  // namespace engine
