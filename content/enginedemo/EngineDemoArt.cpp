#include "content/enginedemo/EngineDemoArt.h"

#include <cmath>

#include "content/world/LowPoly.h"
#include "content/world/Palette.h"
#include "engine/animation/Animation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

namespace {
Mat4 At(Vec3 p) { return glm::translate(Mat4(1.0f), p); }

GameObject* Draw(const std::string& name, GameObject* parent, LowPoly& shape,
                 std::shared_ptr<Material> material = Palette::VertexColoured()) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshRenderer>(shape.Take(name), std::move(material));
    return go;
}

// Height of the bore's arch above the rail at x across it: walls up to 2/3 of the crown, then an
// elliptical vault.
float ArchHeight(float x) {
    const float spring = EngineDemoArt::BORE_CROWN * 2.0f / 3.0f;
    const float u = std::clamp(x / EngineDemoArt::BORE_HALF_WIDTH, -1.0f, 1.0f);
    return spring + (EngineDemoArt::BORE_CROWN - spring) * std::sqrt(1.0f - u * u);
}
}  // namespace

std::vector<TreePrototype> EngineDemoArt::TreeKinds() {
    LowPoly pine;
    pine.Prism({0, 0, 0}, 1.6f, 0.28f, 0.2f, 5, Palette::TRUNK);
    pine.Prism({0, 1.1f, 0}, 3.2f, 2.0f, 0.0f, 7, Palette::LEAF_DARK, 0.3f);
    pine.Prism({0, 3.1f, 0}, 2.8f, 1.4f, 0.0f, 7, LowPoly::Shade(Palette::LEAF_DARK, 0.15f));
    LowPoly broadleaf;
    broadleaf.Prism({0, 0, 0}, 2.2f, 0.3f, 0.22f, 5, Palette::TRUNK);
    broadleaf.Prism({0, 1.8f, 0}, 1.3f, 1.5f, 2.3f, 7, Palette::LEAF);
    broadleaf.Prism({0, 3.1f, 0}, 2.2f, 2.3f, 0.7f, 7, LowPoly::Shade(Palette::LEAF, 0.12f), 0.2f);
    return {{"Pine", pine.Take("Pine"), Palette::VertexColoured()},
            {"Broadleaf", broadleaf.Take("Broadleaf"), Palette::VertexColoured()}};
}

GameObject* EngineDemoArt::Windmill(GameObject* parent, float turnsPerMinute) {
    GameObject* mill = GameObject::Create("Windmill", parent);
    LowPoly tower;
    tower.Prism({0, 0, 0}, 12.0f, 3.0f, 1.9f, 8, Palette::PLASTER, 0.39f);
    tower.Prism({0, 12.0f, 0}, 2.6f, 2.3f, 0.0f, 8, Palette::ROOF_RED, 0.39f);
    tower.Box(At({0, 1.1f, -2.85f}), {1.2f, 2.2f, 0.3f}, Palette::WOOD);
    tower.Box(At({0, 7.0f, -2.35f}), {0.8f, 1.0f, 0.3f}, Palette::DARK);
    tower.Box(At({0, WINDMILL_HUB_HEIGHT, -1.6f}), {0.5f, 0.5f, 1.6f}, Palette::WOOD);
    Draw("Tower", mill, tower);

    LowPoly sails;
    sails.Box(Mat4(1.0f), {0.9f, 0.9f, 0.6f}, Palette::DARK);
    for (int k = 0; k < 4; ++k) {
        const Mat4 turn = glm::rotate(Mat4(1.0f), k * Math::PI / 2, Vec3(0, 0, 1));
        sails.Box(turn * At({0, 3.9f, 0}), {0.3f, 7.4f, 0.25f}, Palette::WOOD);
        sails.Box(turn * At({0.85f, 4.6f, -0.05f}), {1.4f, 5.6f, 0.08f}, Palette::WHITE);
    }
    GameObject* rotor = Draw("Rotor", mill, sails);
    rotor->transform().SetLocalPosition({0, WINDMILL_HUB_HEIGHT, -2.5f});

    auto spin = AnimationClip::Create("Turn", WrapMode::Loop);
    spin->SetCurve("Rotor", AnimatedProperty::LocalEulerAngles,
                   {{0.0f, Vec3(0)}, {60.0f / std::max(turnsPerMinute, 0.1f), Vec3(0, 0, 360)}});
    mill->AddComponent<Animation>()->AddClip(spin);
    return mill;
}

Vec3 EngineDemoArt::CottageChimneyTop() { return {2.4f, 8.3f, 1.0f}; }

GameObject* EngineDemoArt::Cottage(GameObject* parent, bool steam) {
    GameObject* house = GameObject::Create("Cottage", parent);
    LowPoly shape;
    shape.Box(At({0, 2.25f, 0}), {8.0f, 4.5f, 6.0f}, Palette::PLASTER);
    // Gable roof with its ridge along X and a little overhang.
    const Vec4 roof = Palette::ROOF_RED;
    const Vec3 ridgeL{-4.4f, 7.0f, 0}, ridgeR{4.4f, 7.0f, 0};
    shape.Quad({-4.4f, 4.3f, -3.5f}, {4.4f, 4.3f, -3.5f}, ridgeR, ridgeL, {0, 1, -1}, roof);
    shape.Quad({-4.4f, 4.3f, 3.5f}, {4.4f, 4.3f, 3.5f}, ridgeR, ridgeL, {0, 1, 1}, LowPoly::Shade(roof, -0.15f));
    for (float side : {-1.0f, 1.0f})
        shape.Triangle({side * 4.0f, 4.5f, -3.0f}, {side * 4.0f, 4.5f, 3.0f}, {side * 4.0f, 6.9f, 0}, {side, 0, 0},
                       LowPoly::Shade(Palette::PLASTER, -0.1f));
    const Vec3 top = CottageChimneyTop();
    shape.Box(At(top - Vec3(0, 1.6f, 0)), {1.0f, 3.2f, 1.0f}, Palette::BRICK);
    shape.Box(At({-1.5f, 1.1f, -3.05f}), {1.1f, 2.2f, 0.12f}, Palette::WOOD);
    for (float x : {1.0f, 2.8f}) shape.Box(At({x, 2.6f, -3.05f}), {1.0f, 1.0f, 0.12f}, Palette::DARK);
    Draw("House", house, shape);
    if (steam) SteamPlume(house, 7)->transform().SetLocalPosition(top);
    return house;
}

GameObject* EngineDemoArt::SteamPlume(GameObject* parent, std::uint32_t seed) {
    GameObject* go = GameObject::Create("Steam", parent);
    auto* p = go->AddComponent<ParticleSystem>();
    p->rateOverTime = 14;
    p->maxParticles = 120;
    p->startLifetime = {3.5f, 5.0f};
    p->startSpeed = {1.2f, 2.0f};
    p->startSize = {0.7f, 1.0f};
    p->gravityModifier = -0.04f;
    p->drag = 0.25f;
    p->shapeAngle = 12;
    p->shapeRadius = 0.3f;
    p->sizeOverLifetime = {{0, 0.6f}, {1, 4.5f}};
    p->colorOverLifetime = {{0, {1, 1, 1, 0}}, {0.08f, {1, 1, 1, 0.75f}}, {1, {1, 1, 1, 0}}};
    p->startColor = {0.96f, 0.96f, 0.97f, 1};
    p->simulationSpace = ParticleSystem::SimulationSpace::World;
    p->randomSeed = seed;
    return go;
}

GameObject* EngineDemoArt::TunnelPortal(GameObject* parent, float depth) {
    GameObject* portal = GameObject::Create("Tunnel Portal", parent);
    const float hw = BORE_HALF_WIDTH, w = PORTAL_HALF_WIDTH, h = PORTAL_HEIGHT, thick = 2.0f;
    const Vec4 stone = Palette::TUNNEL;
    LowPoly face;
    for (float side : {-1.0f, 1.0f})
        face.Box(At({side * 0.5f * (w + hw), 0.5f * h, 0.5f * thick}), {w - hw, h, thick}, stone);
    // Over the arch: strips across the opening, front and back faces and the vault's underside.
    constexpr int STRIPS = 8;
    for (int i = 0; i < STRIPS; ++i) {
        const float x0 = -hw + 2 * hw * i / STRIPS, x1 = -hw + 2 * hw * (i + 1) / STRIPS;
        const float y0 = ArchHeight(x0), y1 = ArchHeight(x1);
        face.Quad({x0, y0, 0}, {x1, y1, 0}, {x1, h, 0}, {x0, h, 0}, {0, 0, -1}, stone);
        face.Quad({x0, y0, 0}, {x1, y1, 0}, {x1, y1, thick}, {x0, y0, thick}, {0, -1, 0},
                  LowPoly::Shade(stone, -0.3f));
        // Voussoirs: a darker ring round the opening reads as the arch from afar.
        face.Quad({x0, y0, -0.05f}, {x1, y1, -0.05f}, {x1, y1 + 0.8f, -0.05f}, {x0, y0 + 0.8f, -0.05f}, {0, 0, -1},
                  LowPoly::Shade(stone, -0.22f));
    }
    face.Box(At({0, h + 0.3f, 0.9f}), {2 * w + 0.8f, 0.6f, 2.6f}, LowPoly::Shade(stone, 0.15f));
    face.Box(At({0, 8.9f, -0.5f}), {0.5f, 0.5f, 1.0f}, Palette::METAL);
    Draw("Facade", portal, face);

    // The bore: lining seen from inside, a dark floor and a black end far enough in to read as depth.
    LowPoly bore;
    const Vec4 lining = LowPoly::Shade(stone, -0.1f);
    const float spring = ArchHeight(hw);
    for (float side : {-1.0f, 1.0f})
        bore.Quad({side * hw, 0, thick}, {side * hw, spring, thick}, {side * hw, spring, depth},
                  {side * hw, 0, depth}, {-side, 0, 0}, lining);
    for (int i = 0; i < STRIPS; ++i) {
        const float x0 = -hw + 2 * hw * i / STRIPS, x1 = -hw + 2 * hw * (i + 1) / STRIPS;
        bore.Quad({x0, ArchHeight(x0), thick}, {x1, ArchHeight(x1), thick}, {x1, ArchHeight(x1), depth},
                  {x0, ArchHeight(x0), depth}, {0, -1, 0}, lining);
    }
    bore.Quad({-hw, 0.03f, thick}, {hw, 0.03f, thick}, {hw, 0.03f, depth}, {-hw, 0.03f, depth}, {0, 1, 0},
              Palette::DARK);
    bore.Quad({-hw, 0, depth}, {hw, 0, depth}, {hw, BORE_CROWN, depth}, {-hw, BORE_CROWN, depth}, {0, 0, -1},
              {0.03f, 0.03f, 0.035f, 1});
    Draw("Bore", portal, bore);

    // The lamp over the mouth lights the approach and the first metres of the bore; a second one further
    // in keeps the lining from going black.
    LowPoly head;
    head.Box(Mat4(1.0f), {0.9f, 0.35f, 0.6f}, Palette::WHITE);
    GameObject* lamp = Draw("Portal Lamp", portal, head, Palette::LampGlow());
    lamp->transform().SetLocalPosition({0, 8.6f, -1.0f});
    auto addSpot = [&](GameObject* at, Quat rotation, float range, float intensity) {
        GameObject* go = GameObject::Create("Spot", at);
        go->transform().SetRotation(rotation);
        auto* light = go->AddComponent<Light>(Light::Type::Spot);
        light->color = {1.0f, 0.86f, 0.62f, 1};
        light->intensity = intensity;
        light->range = range;
        light->spotAngle = 80;
        light->innerSpotAngle = 50;
        return light;
    };
    addSpot(lamp, Math::Euler(62, 180, 0), 24, 6.0f);
    GameObject* inner = GameObject::Create("Bore Lamp", portal);
    inner->transform().SetLocalPosition({0, 6.0f, 10.0f});
    addSpot(inner, Math::Euler(90, 0, 0), 16, 5.0f);
    return portal;
}

GameObject* EngineDemoArt::StraightTrack(GameObject* parent, float length) {
    LowPoly track;
    track.Quad({-1.9f, 0.05f, 0}, {-1.2f, 0.35f, 0}, {-1.2f, 0.35f, length}, {-1.9f, 0.05f, length}, {-1, 1, 0},
               LowPoly::Shade(Palette::BALLAST, -0.1f));
    track.Quad({1.9f, 0.05f, 0}, {1.2f, 0.35f, 0}, {1.2f, 0.35f, length}, {1.9f, 0.05f, length}, {1, 1, 0},
               LowPoly::Shade(Palette::BALLAST, -0.05f));
    track.Quad({-1.2f, 0.35f, 0}, {1.2f, 0.35f, 0}, {1.2f, 0.35f, length}, {-1.2f, 0.35f, length}, {0, 1, 0},
               Palette::BALLAST);
    for (float z = 0.4f; z < length; z += 0.9f)
        track.Box(At({0, 0.42f, z}), {2.5f, 0.14f, 0.26f}, Palette::SLEEPER);
    for (float side : {-0.72f, 0.72f}) track.Box(At({side, 0.56f, 0.5f * length}), {0.09f, 0.14f, length}, Palette::RAIL);
    return Draw("Track", parent, track);
}

}  // namespace content
