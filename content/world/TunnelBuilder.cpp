#include "content/world/TunnelBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/world/Ground.h"
#include "content/world/LowPoly.h"
#include "content/world/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float LAMP_SPACING = 45.0f;
constexpr float CELL = 12.0f;
constexpr float CUT_FLOOR = 6.0f;  // the cutting's level floor on each side of the track centre
constexpr float PORTAL_HALF_WIDTH = 9.0f;

// Distance in plan from p to the bore's centreline and where along it (clamped to the bore).
struct BoreDistance {
    std::vector<Vec2> points;
    std::vector<float> along;
    float Query(Vec2 p, float* at = nullptr) const {
        float best = 1e9f, where = along.front();
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vec2 d = points[i + 1] - points[i];
            const float t = std::clamp(glm::dot(p - points[i], d) / glm::dot(d, d), 0.0f, 1.0f);
            const float dist = glm::length(p - (points[i] + d * t));
            if (dist < best) best = dist, where = along[i] + (along[i + 1] - along[i]) * t;
        }
        if (at) *at = where;
        return best;
    }
};

}  // namespace

TunnelBuilder::Result TunnelBuilder::Build(GameObject& parent, const std::string& name, const Landscape& land,
                                           SplineRange bore, float peak, float spread,
                                           std::vector<engine::Light*>& lamps) {
    const TrackSpline& line = land.line();
    Result result;
    result.root = GameObject::Create(name, &parent);

    BoreDistance centre;
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (float s = bore.from;; s = std::min(s + 5.0f, bore.to)) {
        const Vec3 p = line.PointAt(s);
        centre.points.push_back({p.x, p.z});
        centre.along.push_back(s);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        if (s >= bore.to) break;
    }

    // The hill: a broad ridge over the bore, always covering it, opened by cuttings towards the portals.
    const float margin = spread * 1.8f;
    const Vec3 origin(minX - margin, 0, minZ - margin);
    const int cellsX = static_cast<int>((maxX - minX + 2 * margin) / CELL) + 1;
    const int cellsZ = static_cast<int>((maxZ - minZ + 2 * margin) / CELL) + 1;
    std::vector<float> heights(static_cast<std::size_t>(cellsX + 1) * (cellsZ + 1));
    std::vector<std::uint8_t> corridor(heights.size(), 0);  // in the mouth's width beside the track
    std::vector<std::uint8_t> bored(heights.size(), 0);     // over the bore rather than the cutting
    std::vector<std::uint8_t> above(heights.size(), 0);  // higher than the ground
    for (int j = 0; j <= cellsZ; ++j)
        for (int i = 0; i <= cellsX; ++i) {
            const float x = origin.x + i * CELL, z = origin.z + j * CELL;
            const std::size_t idx = static_cast<std::size_t>(j) * (cellsX + 1) + i;
            const float ground = land.HeightAt(x, z);
            float at = 0;
            const float d = centre.Query({x, z}, &at);
            const float edge = std::min({x - origin.x, origin.x + cellsX * CELL - x, z - origin.z,
                                         origin.z + cellsZ * CELL - z}) / (0.5f * margin);
            const float fade = std::clamp(edge, 0.0f, 1.0f);
            // The hill rises away from the portals, so each mouth sits in a face no taller than its wall.
            const float inside = std::clamp(std::min(at - bore.from, bore.to - at) / 140.0f, 0.0f, 1.0f);
            const float rise = 0.12f + 0.88f * inside * inside * (3 - 2 * inside);
            const float bump = peak * rise * std::exp(-(d / spread) * (d / spread)) * fade * fade;
            float h = ground + bump + 4.0f * std::sin(x * 0.05f) * std::cos(z * 0.043f) * fade;
            const LineCorridor::Nearest n = land.corridor().Query(x, z);
            const float rail = n.railHeight;
            const bool inBore = n.along > bore.from && n.along < bore.to;
            if (n.distance < 120 && !inBore) {
                // The cutting: a level floor beside the track that widens away from the portal (so the
                // hill ends before the next station), walls rising one in one.
                const float past = std::min(std::fabs(n.along - bore.from), std::fabs(n.along - bore.to));
                const float floor = CUT_FLOOR + std::max(0.0f, past - 30.0f) * 0.8f;
                h = std::min(h, rail - Landscape::CORRIDOR_DROP + std::max(0.0f, n.distance - floor));
            } else if (n.distance < 40 && inBore) {
                // A ridge over the bore, so no cell's slope dips into the lining between samples.
                h = std::max(h, rail + COVER + 2 - std::max(0.0f, n.distance - HALF_WIDTH) * 0.4f);
            }
            heights[idx] = h;
            corridor[idx] = n.distance < PORTAL_HALF_WIDTH;
            bored[idx] = inBore;
            above[idx] = h > ground + 0.15f;
        }
    auto cellKept = [&](int i, int j) {
        const int w = cellsX + 1;
        const std::size_t a = static_cast<std::size_t>(j) * w + i, b = a + 1, c = a + w + 1, d = a + w;
        // Cells that step from the cutting up over the bore would close the mouth: the portal wall
        // stands there instead.
        const bool near = corridor[a] || corridor[b] || corridor[c] || corridor[d];
        const int over = bored[a] + bored[b] + bored[c] + bored[d];
        if (near && over > 0 && over < 4) return false;
        return above[a] || above[b] || above[c] || above[d];
    };
    LowPoly hill;
    hill.Grid(origin, CELL, cellsX, cellsZ,
              [&](int i, int j) { return heights[static_cast<std::size_t>(j) * (cellsX + 1) + i]; },
              [&](Vec3 p, Vec3 n) {
                  const float steep = 1 - n.y;
                  Vec4 c = steep > 0.35f ? Palette::ROCK : (p.y > 120 ? Palette::ROCK : Palette::GRASS);
                  return LowPoly::Shade(c, 0.08f * std::sin(p.x * 0.3f + p.z * 0.17f));
              },
              cellKept);
    GameObject* hillObject = GameObject::Create("Mountain", result.root);
    const auto hillCollision = hill.Collision();
    hillObject->AddComponent<engine::MeshRenderer>(hill.TakeDrawOnly(name + "Mountain"),
                                                   Palette::VertexColoured());
    hillObject->AddComponent<engine::MeshCollider>()->SetMesh(hillCollision);

    // The lining: walls and an arch, seen from inside, along the level frame.
    std::vector<Vec2> tube;  // clockwise, so its faces look inwards
    tube.push_back({-HALF_WIDTH, -Landscape::CORRIDOR_DROP - 1.5f});  // into the ground
    tube.push_back({-HALF_WIDTH, WALL_HEIGHT});
    for (int a = 1; a < 6; ++a) {
        const float t = engine::Math::PI * a / 6;
        tube.push_back({-HALF_WIDTH * std::cos(t), WALL_HEIGHT + (CROWN - WALL_HEIGHT) * std::sin(t)});
    }
    tube.push_back({HALF_WIDTH, WALL_HEIGHT});
    tube.push_back({HALF_WIDTH, -Landscape::CORRIDOR_DROP - 1.5f});
    std::vector<engine::MeshFactory::PathFrame> path;
    for (float s = bore.from;; s = std::min(s + 6.0f, bore.to)) {
        const engine::GuideFrame f = line.LevelFrameAt(s);
        path.push_back({f.point, f.lateral, {0, 1, 0}});
        if (s >= bore.to) break;
    }
    auto lining = engine::MeshFactory::Extrude(tube, false, path, false, false, 0.25f);
    GameObject* tubeObject = GameObject::Create("Tube", result.root);
    auto liningMaterial = engine::Material::Create(Palette::TUNNEL, "TunnelLining");
    liningMaterial->doubleSided = true;
    // Drawn in short pieces: the piece round the camera is then the nearest thing and is drawn first, so
    // the depth test spares the ground and the hill behind the walls their shading.
    constexpr std::size_t PIECE_FRAMES = 6;
    for (std::size_t first = 0, k = 0; first + 1 < path.size(); first += PIECE_FRAMES, ++k) {
        const std::vector<engine::MeshFactory::PathFrame> piece(
            path.begin() + static_cast<std::ptrdiff_t>(first),
            path.begin() + static_cast<std::ptrdiff_t>(std::min(path.size(), first + PIECE_FRAMES + 1)));
        GameObject* part = GameObject::Create("Tube " + std::to_string(k), tubeObject);
        part->AddComponent<engine::MeshRenderer>(engine::MeshFactory::Extrude(tube, false, piece, false, false, 0.25f),
                                                 liningMaterial)
            ->castShadows = false;
    }
    auto tubeCollision = std::make_shared<engine::TriangleMesh>();
    tubeCollision->vertices = lining->vertices;
    tubeCollision->indices = lining->indices;
    // The collider has its own copy; the drawn one is only drawn.
    lining->releaseAfterUpload = true;
    tubeObject->AddComponent<engine::MeshCollider>()->SetMesh(tubeCollision);

    // Portal walls round each mouth.
    LowPoly portals;
    for (float s : {bore.from, bore.to}) {
        const engine::GuideFrame f = line.LevelFrameAt(s);
        const float yaw = line.HeadingAt(s);
        const engine::Mat4 place = glm::translate(engine::Mat4(1), f.point) * glm::mat4_cast(engine::Math::Euler(0, yaw, 0));
        auto box = [&](Vec3 c, Vec3 size) { portals.Box(place * glm::translate(engine::Mat4(1), c), size, Palette::CONCRETE); };
        const float side = PORTAL_HALF_WIDTH - HALF_WIDTH;
        const float top = COVER + 3.0f;
        box({-(HALF_WIDTH + side / 2), (top - 2) / 2, 0}, {side, top + 2, 1.6f});
        box({HALF_WIDTH + side / 2, (top - 2) / 2, 0}, {side, top + 2, 1.6f});
        box({0, (CROWN + top) / 2, 0}, {2 * HALF_WIDTH + 0.2f, top - CROWN, 1.6f});
        box({0, top + 0.3f, 0}, {2 * PORTAL_HALF_WIDTH + 0.6f, 0.6f, 2.0f});
    }
    GameObject* portalObject = GameObject::Create("Portals", result.root);
    const auto portalCollision = portals.Collision();
    portalObject->AddComponent<engine::MeshRenderer>(portals.Take(name + "Portals"), Palette::VertexColoured());
    portalObject->AddComponent<engine::MeshCollider>()->SetMesh(portalCollision);

    // Lamps under the crown, always lit.
    const auto head = engine::MeshFactory::Box({0.6f, 0.12f, 0.25f});
    for (float s = bore.from + LAMP_SPACING / 2; s < bore.to; s += LAMP_SPACING) {
        const engine::GuideFrame f = line.LevelFrameAt(s);
        GameObject* lamp = GameObject::Create("TunnelLamp", result.root);
        lamp->transform().SetPosition(f.point + Vec3(0, CROWN - 0.2f, 0) + f.lateral * 1.6f);
        lamp->AddComponent<engine::MeshRenderer>(head, Palette::LampGlow())->castShadows = false;
        GameObject* light = GameObject::Create("TunnelLampLight", lamp);
        light->transform().SetRotation(engine::Math::LookRotation(Vec3(0, -1, 0) - f.lateral * 0.3f, f.tangent));
        auto* spot = light->AddComponent<engine::Light>(engine::Light::Type::Spot);
        spot->color = {1.0f, 0.78f, 0.50f, 1};
        spot->intensity = 1.4f;
        spot->range = 16.0f;
        spot->spotAngle = 120.0f;
        spot->innerSpotAngle = 80.0f;
        lamps.push_back(spot);
    }

    // The trigger: a box along the chord from portal to portal, as wide as the bore's bulge.
    const Vec3 p0 = line.PointAt(bore.from), p1 = line.PointAt(bore.to);
    const Vec3 chord = Vec3(p1.x - p0.x, 0, p1.z - p0.z);
    const float length = glm::length(chord);
    const Vec3 forward = chord / length, right(forward.z, 0, -forward.x);
    float lo = 0, hi = 0, low = 1e9f, high = -1e9f;
    for (float s = bore.from; s <= bore.to; s += 2) {
        const Vec3 p = line.PointAt(s);
        const float side = glm::dot(p - p0, right);
        lo = std::min(lo, side), hi = std::max(hi, side);
        low = std::min(low, p.y), high = std::max(high, p.y);
    }
    const float inset = 1.0f;  // the ends sit just inside the mouths
    GameObject* trigger = GameObject::Create("TunelTrigger", result.root);
    trigger->transform().SetPosition(p0 + forward * (0.5f * length) + right * (0.5f * (lo + hi)) +
                                     Vec3(0, 0.5f * (low + high) - p0.y + 2.5f, 0));
    trigger->transform().SetRotation(engine::Math::LookRotation(forward));
    auto* box = trigger->AddComponent<engine::BoxCollider>();
    box->SetSize({hi - lo + 2 * HALF_WIDTH, high - low + 6.0f, length - 2 * inset});
    box->SetTrigger(true);
    result.trigger = trigger;
    return result;
}

}  // namespace content
