#include "content/world/GroundLayers.h"

#include <cstdint>
#include <memory>
#include <string>

#include "content/world/Palette.h"
#include "engine/render/Texture.h"

namespace content {

namespace {

// A small tiling picture: the base colour with soft, faint mottling a few metres across. Filtered,
// so neighbouring patches fade into each other: sharp-edged blocks of alternating tone read as a grid
// laid over the land, not as ground.
std::shared_ptr<engine::Texture> Mottled(const std::string& name, engine::Vec4 base, float spread, std::uint32_t seed) {
    constexpr int SIZE = 8;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(SIZE) * SIZE * 4);
    auto hash = [seed](int x, int y) {
        std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u);
        h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
        return static_cast<float>(h & 0xffffu) / 65535.0f;
    };
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const float shade = 1.0f + spread * (hash(x, y) * 2.0f - 1.0f);
            for (int k = 0; k < 3; ++k) {
                const float v = std::min(1.0f, std::max(0.0f, base[k] * shade));
                rgba[(static_cast<std::size_t>(y) * SIZE + x) * 4 + k] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
            }
            rgba[(static_cast<std::size_t>(y) * SIZE + x) * 4 + 3] = 255;
        }
    auto texture = std::make_shared<engine::Texture>(SIZE, SIZE, std::move(rgba));
    texture->name = name;
    // No mipmaps: the mottling is too faint to shimmer, and each level would cost the blend a second read.
    texture->filter = engine::Texture::Filter::Bilinear;
    return texture;
}

}  // namespace

std::vector<engine::TerrainLayer> GroundLayers::Make() {
    // Pale, so the colours painted on the cells (snow, crops, sand, forest floor) show true; each
    // layer adds its own faint mottling and a hint of its hue.
    auto pale = [](engine::Vec4 c) { return engine::Vec4(0.8f) + c * 0.2f; };
    return {
        {"Grass", Mottled("Grass", pale(Palette::GRASS), 0.03f, 11u), {24, 24}},
        {"Rock", Mottled("Rock", pale(Palette::ROCK), 0.08f, 23u), {18, 18}},
        {"Sand", Mottled("Sand", pale(Palette::SAND), 0.03f, 37u), {30, 30}},
        {"Soil", Mottled("Soil", pale(Palette::FOREST_FLOOR), 0.06f, 41u), {20, 20}},
    };
}

std::array<float, GroundLayers::COUNT> GroundLayers::WeightsFor(Landscape::Cover cover) {
    switch (cover) {
        case Landscape::Cover::Field: return {0.25f, 0, 0.75f, 0};
        case Landscape::Cover::Forest: return {0, 0, 0, 1};
        case Landscape::Cover::Desert: return {0, 0, 1, 0};
        case Landscape::Cover::Mountain: return {0, 1, 0, 0};
        case Landscape::Cover::Riverbank: return {0.5f, 0.2f, 0.3f, 0};
        case Landscape::Cover::Grass: break;
    }
    return {1, 0, 0, 0};
}

}  // namespace content
