/*
 * Draws the railway by sweeping flat profiles along the track spline. Build cuts the line into
 * equal pieces, samples frames along each and extrudes ballast, sleeper bed and two rails, which
 * Add turns into child objects. The materials, including a sleeper texture computed in code, are
 * made on the first call and shared by every piece.
 */
#include "content/world/TrackLook.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "content/world/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::GameObject;
using engine::Material;
using engine::MeshFactory;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float SLEEPER_SPACING = 0.65f;
constexpr float BED_HALF_WIDTH = 1.35f;

// Sleepers on ballast, one sleeper per texture repeat along the track; u runs across it.
std::shared_ptr<engine::Texture> SleeperTexture() {
    const int w = 64, h = 16;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    std::uint32_t seed = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The fixed seed gives the same texture on every run. The grain comes from the top
            // byte because the low bits of such a generator repeat quickly.
            seed = seed * 1664525u + 1013904223u;
            const float grain = static_cast<float>((seed >> 24) & 0xFF) / 255.0f;
            // Rows run along the track: 7 of 16 in a 0.65 m repeat make a sleeper about 0.28 m
            // wide, and 60 of 64 columns make it about 2.5 m long.
            const bool sleeper = y >= 3 && y <= 9 && x >= 2 && x <= w - 3;
            const Vec4 c = sleeper ? Palette::SLEEPER * (0.85f + 0.2f * grain) : Palette::BALLAST * (0.7f + 0.45f * grain);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // The grain factor can exceed 1 (up to 1.05 on sleepers, 1.15 on ballast), and
            // converting a float too large for a byte is undefined, so it is capped first.
            p[0] = static_cast<std::uint8_t>(std::min(255.0f, c.x * 255));
            p[1] = static_cast<std::uint8_t>(std::min(255.0f, c.y * 255));
            p[2] = static_cast<std::uint8_t>(std::min(255.0f, c.z * 255));
            p[3] = 255;
        }
    return std::make_shared<engine::Texture>(w, h, std::move(px));
}

struct Materials {
    std::shared_ptr<Material> ballast = Material::Create(Palette::BALLAST, "Ballast");
    std::shared_ptr<Material> bed = [] {
        auto m = Material::Create({1, 1, 1, 1}, "SleeperBed");
        m->texture = SleeperTexture();
        m->textureScale = {1.0f / (2 * BED_HALF_WIDTH), 1.0f};
        return m;
    }();
    std::shared_ptr<Material> rail = [] {
        auto m = Material::Create(Palette::RAIL, "Rail");
        m->specular = 0.7f;
        m->smoothness = 0.8f;
        return m;
    }();
};

void Add(GameObject& piece, const char* name, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<Material> mat,
         bool shadows) {
    GameObject* go = GameObject::Create(name, &piece);
    // Only drawn: the GL's copy is enough.
    mesh->releaseAfterUpload = true;
    // Moves the mesh away, so the flag above has to be set first.
    auto* r = go->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(mat));
    r->castShadows = shadows;
}

}  // namespace

GameObject* TrackLook::Build(GameObject& parent, const TrackSpline& line) {
    static const Materials materials;
    GameObject* root = GameObject::Create("TrackLook", &parent);
    const float length = line.Length();
    // Rounding up keeps each piece within PIECE_LENGTH: a ratio of 10.2 gives 11 equal pieces. A
    // zero length gives none, leaving the root without children.
    const int pieces = static_cast<int>(std::ceil(length / PIECE_LENGTH));
    // Profiles in the track's (lateral, up) plane, rail top at 0, listed right to left over the top
    // (counter-clockwise looking along the line) so their faces look outwards.
    const std::vector<Vec2> ballast{{3.2f, -0.95f}, {BED_HALF_WIDTH + 0.25f, -0.25f}, {BED_HALF_WIDTH, -0.20f},
                                    {-BED_HALF_WIDTH, -0.20f}, {-BED_HALF_WIDTH - 0.25f, -0.25f}, {-3.2f, -0.95f}};
    // Lies 0.03 above the ballast top, so the two surfaces do not flicker through each other, and
    // level with the rails' lower edges.
    const std::vector<Vec2> bed{{BED_HALF_WIDTH, -0.17f}, {-BED_HALF_WIDTH, -0.17f}};
    const std::vector<Vec2> rail{{0.035f, -0.17f}, {0.035f, 0.0f}, {-0.035f, 0.0f}, {-0.035f, -0.17f}};
    for (int i = 0; i < pieces; ++i) {
        const float from = length * i / pieces, to = length * (i + 1) / pieces;
        const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / STEP)));
        std::vector<MeshFactory::PathFrame> centre, left, right;
        for (int k = 0; k <= steps; ++k) {
            // The last step takes the end distance itself. The next piece starts from the same
            // expression, so rounding cannot open a gap between them.
            const float s = k == steps ? to : from + (to - from) * k / steps;
            const engine::GuideFrame f = line.FrameAt(s);
            centre.push_back({f.point, f.lateral, f.up});
            // With half the 0.07 rail width taken off, the inner faces are 2 * 0.7175 = 1.435 m
            // apart, which is standard gauge.
            left.push_back({f.point - f.lateral * 0.7525f, f.lateral, f.up});
            right.push_back({f.point + f.lateral * 0.7525f, f.lateral, f.up});
        }
        char name[32];
        std::snprintf(name, sizeof name, "TrackPiece_%03d", i);
        GameObject* piece = GameObject::Create(name, root);
        Add(*piece, "Ballast", MeshFactory::Extrude(ballast, false, centre), materials.ballast, false);
        Add(*piece, "Sleepers", MeshFactory::Extrude(bed, false, centre, false, false, 1.0f / SLEEPER_SPACING),
            materials.bed, false);
        Add(*piece, "RailLeft", MeshFactory::Extrude(rail, false, left), materials.rail, false);
        Add(*piece, "RailRight", MeshFactory::Extrude(rail, false, right), materials.rail, false);
    }
    return root;
}

}  // namespace content
