/*
 * Bakes alpha-map weights, layer colours and cell colours into 8-bit RGBA textures. The Make
 * functions allocate a texture with one texel per alpha-map cell and fill it through the matching
 * Update function over the whole map, so a first bake and a later edit share one path. An Update
 * clips its rectangle, writes the texels in place and ends with MarkChanged. It returns without
 * writing when the texture's width differs from the alpha-map resolution, so after a resolution
 * change the textures must be made again.
 */
#include "engine/terrain/TerrainTextures.h"

#include <algorithm>
#include <vector>

#include "engine/terrain/TerrainData.h"

namespace engine {

namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Math::Clamp01(v) * 255.0f)); }

// Cuts a rectangle to the map: {-2, 0, 5, 4} on 16 cells becomes {0, 0, 3, 4}. One wholly outside
// gets a zero width or height, so the callers' loops do not run.
GridRect Clip(GridRect r, int size) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, size), y1 = std::min(r.y + r.height, size);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::shared_ptr<Texture> Blank(const TerrainData& data, const char* name) {
    const int n = data.alphamapResolution();
    auto t = std::make_shared<Texture>(n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n) * n * 4, 255));
    t->name = data.name + name;
    // Clamped, so filtering at the tile's border does not blend in texels from the opposite edge.
    t->wrap = Texture::Wrap::Clamp;
    return t;
}

}  // namespace

std::shared_ptr<Texture> TerrainTextures::MakeControl(const TerrainData& data) {
    auto t = Blank(data, " control");
    UpdateControl(*t, data, {0, 0, data.alphamapResolution(), data.alphamapResolution()});
    return t;
}

std::shared_ptr<Texture> TerrainTextures::MakeBaseMap(const TerrainData& data) {
    auto t = Blank(data, " base map");
    UpdateBaseMap(*t, data, {0, 0, data.alphamapResolution(), data.alphamapResolution()});
    return t;
}

std::shared_ptr<Texture> TerrainTextures::MakeColorMap(const TerrainData& data) {
    if (data.cellColors().empty()) return nullptr;
    auto t = Blank(data, " colours");
    UpdateColorMap(*t, data, {0, 0, data.alphamapResolution(), data.alphamapResolution()});
    return t;
}

void TerrainTextures::UpdateColorMap(Texture& colorMap, const TerrainData& data, GridRect rect) {
    if (colorMap.width() != data.alphamapResolution()) return;
    rect = Clip(rect, data.alphamapResolution());
    auto& px = colorMap.MutablePixels();
    for (int z = rect.y; z < rect.y + rect.height; ++z)
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const Vec4 c = data.GetCellColor(x, z);
            std::uint8_t* p = &px[(static_cast<std::size_t>(z) * colorMap.width() + x) * 4];
            p[0] = Byte(c.x);
            p[1] = Byte(c.y);
            p[2] = Byte(c.z);
            p[3] = 255;
        }
    colorMap.MarkChanged();
}

void TerrainTextures::UpdateControl(Texture& control, const TerrainData& data, GridRect rect) {
    if (control.width() != data.alphamapResolution()) return;
    rect = Clip(rect, data.alphamapResolution());
    const int layers = std::min(data.alphamapLayers(), 4);
    auto& px = control.MutablePixels();
    for (int z = rect.y; z < rect.y + rect.height; ++z)
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(z) * control.width() + x) * 4];
            // Channels without a layer must be written as 0, since Blank fills them with 255,
            // which would read as full weight.
            for (int l = 0; l < 4; ++l) p[l] = l < layers ? Byte(data.GetAlpha(x, z, l)) : 0;
        }
    control.MarkChanged();
}

void TerrainTextures::UpdateBaseMap(Texture& baseMap, const TerrainData& data, GridRect rect) {
    if (baseMap.width() != data.alphamapResolution()) return;
    rect = Clip(rect, data.alphamapResolution());
    // alphamapLayers() is at least 1 even with no terrain layers. The smaller count then gives 0,
    // total stays 0 and the cell shows white times its cell colour.
    const int layers = std::min(data.alphamapLayers(), static_cast<int>(data.terrainLayers().size()));
    std::vector<Vec4> colors;
    // Averaged once per call, ahead of the cell loop, because each average walks a whole texture.
    for (int l = 0; l < layers; ++l) colors.push_back(AverageColor(data.terrainLayers()[l].diffuseTexture.get()));
    auto& px = baseMap.MutablePixels();
    for (int z = rect.y; z < rect.y + rect.height; ++z)
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            Vec4 c{0.0f};
            float total = 0.0f;
            for (int l = 0; l < layers; ++l) {
                const float w = data.GetAlpha(x, z, l);
                c += colors[l] * w;
                total += w;
            }
            // Normalised, so a cell whose weights do not add up to 1 keeps its brightness.
            c = (total > 0.0f ? c / total : Vec4(1.0f)) * data.GetCellColor(x, z);
            std::uint8_t* p = &px[(static_cast<std::size_t>(z) * baseMap.width() + x) * 4];
            p[0] = Byte(c.x);
            p[1] = Byte(c.y);
            p[2] = Byte(c.z);
            p[3] = 255;
        }
    baseMap.MarkChanged();
}

Vec4 TerrainTextures::AverageColor(const Texture* texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return Vec4(1.0f);
    const auto& px = texture->pixels();
    double sum[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        for (int k = 0; k < 4; ++k) sum[k] += px[i + k];
    // Texel count times 255, so the mean lands in 0..1: two texels with red 255 and 0 give 255 /
    // 510 = 0.5.
    const double n = static_cast<double>(px.size() / 4) * 255.0;
    return Vec4(static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n),
                1.0f);
}

}  // namespace engine
