/*
 * Places windmills, two oil pumps and a factory on the land, each as a small tree of objects with
 * low-poly meshes. Moving parts are separate objects joined by transform pointers: a master wheel
 * turns, and other components take their motion from it or from a point attached to it. Heights
 * come from the ground surface, so the landscape must be ready first. The caller gets back only
 * the smoke point; the rest is reached through the scene tree.
 */
#include "content/world/PropBuilder.h"

#include <cmath>

#include "content/world/Ground.h"
#include "content/world/LowPoly.h"
#include "content/world/Palette.h"
#include "content/world/RingLine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/Animate.h"
#include "game/world/AnimateAxis.h"
#include "game/world/AnimateLookAt.h"
#include "game/world/AnimateTransmitRotation.h"
#include "game/world/ResetEuler.h"

namespace content {

using engine::GameObject;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

Mat4 At(Vec3 p) {
    return glm::translate(Mat4(1), p);
}

// Without a mesh the result is a bare transform, which is how the crank pin, the beam's target and
// the smoke point are made. The position is relative to the parent.
GameObject* Part(const char* name, GameObject* parent, Vec3 local, std::shared_ptr<engine::Mesh> mesh = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(local);
    if (mesh) go->AddComponent<engine::MeshRenderer>(std::move(mesh), Palette::VertexColoured());
    return go;
}

void Windmills(GameObject& props, const Landscape& land) {
    LowPoly tower;
    tower.Prism({0, 0, 0}, 18, 1.1f, 0.5f, 6, Palette::WHITE);
    const auto towerMesh = tower.Take("WindmillTower");
    LowPoly rotor;  // blades in the hub's local y-z plane: it spins about its x axis
    rotor.Box(Mat4(1), {1.2f, 0.9f, 0.9f}, Palette::WHITE);
    for (int b = 0; b < 3; ++b) {
        const float a = engine::Math::PI * 2 * b / 3;
        // The blade is first moved out along y, then turned about the hub by 0, 120 or 240
        // degrees; swapping the factors would leave all three side by side. Each reaches from 0.5
        // to 8.5 units out, so with the hub at 18.5 a tip passes 10 above the mill's base.
        const Mat4 blade = glm::rotate(Mat4(1), a, Vec3(1, 0, 0)) * At({-0.5f, 4.5f, 0});
        rotor.Box(blade, {0.15f, 8.0f, 0.7f}, Palette::WHITE);
    }
    const auto rotorMesh = rotor.Take("WindmillRotor");
    ringline::Animate* master = nullptr;
    // These are ground positions: the second number is world z, although it is read as p.y.
    const Vec2 spots[] = {{-60, 560}, {10, 610}, {80, 660}};
    for (Vec2 p : spots) {
        GameObject* mill = Part("Windmill", &props, {p.x, Ground::SurfaceAt(land, p.x, p.y) - 0.3f, p.y}, towerMesh);
        // The rotor faces the westerly wind: its spin axis (local x) points west.
        GameObject* hub = Part("Rotor", mill, {0, 18.5f, 0}, rotorMesh);
        hub->transform().SetRotation(engine::Math::Euler(0, 180, 0));
        // Only the first hub gets an Animate; the later ones are added to its list by transform.
        // The master must therefore exist before the second mill, and all the mills share its
        // speed.
        if (!master) {
            master = hub->AddComponent<ringline::Animate>();
            master->isMasterWheel = true;
            master->speed = 45;
        } else {
            master->listOfSlaves.emplace_back(&hub->transform());
        }
    }
}

// A pumpjack: the crank turns; a follower copies the crank pin's height to the beam's tail, the beam
// aims at it, the rod hangs between pin and tail, and the counterweight turns with the crank.
void OilPump(GameObject& props, const Landscape& land, Vec2 p) {
    // The ground is sampled at one point, and the origin sits 0.2 below it so that slight
    // unevenness leaves less of a gap under the base.
    GameObject* pump = Part("OilPump", &props, {p.x, Ground::SurfaceAt(land, p.x, p.y) - 0.2f, p.y});
    LowPoly base;
    base.Box(At({0, 0.2f, 0}), {3, 0.6f, 9}, Palette::CONCRETE);
    base.Box(At({0, 2.5f, 0}), {0.5f, 4.6f, 0.5f}, Palette::METAL);  // the post
    base.Box(At({0, 1.2f, -3.2f}), {1.6f, 1.6f, 1.2f}, Palette::METAL);  // gearbox
    pump->AddComponent<engine::MeshRenderer>(base.Take("OilPumpBase"), Palette::VertexColoured());

    LowPoly crankMesh;
    crankMesh.Box(At({0, 0, 0}), {0.3f, 2.6f, 0.5f}, Palette::ROOF_RED);
    GameObject* crank = Part("Crank", pump, {0, 1.6f, -3.2f}, crankMesh.Take("Crank"));
    auto* wheel = crank->AddComponent<ringline::Animate>();
    wheel->isMasterWheel = true;
    wheel->speed = 60;
    // As the crank's child, the pin is carried round by it at a radius of 1.1. With the shaft at
    // height 1.6 it moves between 0.5 and 2.7.
    GameObject* pin = Part("CrankPin", crank, {0, 1.1f, 0});

    // Starts at the beam's own height, 4.8, so the beam is level at first, and directly above the
    // crank shaft at z = -3.2.
    GameObject* tailTarget = Part("BeamTailTarget", pump, {0, 4.8f, -3.2f});
    auto* follow = tailTarget->AddComponent<ringline::AnimateAxis>();
    follow->pivot = &pin->transform();
    follow->slavePivot = &tailTarget->transform();
    follow->axisToAnimate = {0, 0.6f, 0};

    LowPoly beamMesh;
    beamMesh.Box(At({0, 0, 0.5f}), {0.5f, 0.6f, 8.0f}, Palette::METAL);
    beamMesh.Box(At({0, -0.8f, -3.6f}), {0.7f, 2.2f, 1.0f}, Palette::DARK);  // horse head, away from the tail
    GameObject* beam = Part("WalkingBeam", pump, {0, 4.8f, 0}, beamMesh.Take("WalkingBeam"));
    auto* aim = beam->AddComponent<ringline::AnimateLookAt>();
    aim->pivotLookAt = &tailTarget->transform();
    // Aimed at the tail, the beam's local +Z runs to the gearbox end.

    LowPoly rodMesh;
    rodMesh.Box(At({0, 0, 1.6f}), {0.15f, 0.15f, 3.2f}, Palette::DARK);
    // The foot starts at 2.7, the pin's height with the crank upright (1.6 + 1.1). The mesh runs
    // from the foot along +z, the direction that gets aimed at the tail.
    GameObject* rod = Part("Rod", pump, {0, 2.7f, -3.2f}, rodMesh.Take("PitmanRod"));
    auto* drag = rod->AddComponent<ringline::Animate>();  // not a master: keeps the rod's foot on the pin
    drag->pivot = &pin->transform();
    drag->slavePivot = &rod->transform();
    auto* rodAim = rod->AddComponent<ringline::AnimateLookAt>();
    rodAim->pivotLookAt = &tailTarget->transform();
    rodAim->defaultOne = false;
    rod->AddComponent<ringline::ResetEuler>()->axisToReset = {1, 0, 1};

    LowPoly weightMesh;
    // The weight lies below its origin while the pin lies above the crank's, and both origins are
    // on the shaft line, so turning together keeps them on opposite sides. The 0.45 offset in x
    // clears the crank.
    weightMesh.Box(At({0, -0.9f, 0}), {0.4f, 1.4f, 1.4f}, Palette::DARK);
    GameObject* weight = Part("Counterweight", pump, {0.45f, 1.6f, -3.2f}, weightMesh.Take("Counterweight"));
    auto* turn = weight->AddComponent<ringline::AnimateTransmitRotation>();
    turn->pivot = &crank->transform();
    turn->slavePivot = &weight->transform();
}

GameObject* Factory(GameObject& props, const Landscape& land) {
    const TrackSpline& line = land.line();
    const float at = RingLine::StationDistance(4) + 260;
    const engine::GuideFrame f = line.LevelFrameAt(at);
    // Inside the ring, which lies to the right of the rising-index direction.
    const Vec3 p = f.point + f.lateral * 110.0f;
    const float ground = Ground::SurfaceAt(land, p.x, p.z);
    GameObject* factory = Part("Factory", &props, {p.x, ground - 0.5f, p.z});
    // Turned to the line's heading at the same distance, so the hall's long side, local z, runs
    // along the track.
    factory->transform().SetRotation(engine::Math::Euler(0, line.HeadingAt(at), 0));
    LowPoly m;
    m.Box(At({0, 5, 0}), {24, 10, 40}, Palette::BRICK);
    for (int i = 0; i < 4; ++i) {
        // A saw-tooth roof.
        const float z0 = -20 + 10 * i;
        m.Quad({-12, 10, z0}, {12, 10, z0}, {12, 14, z0 + 8}, {-12, 14, z0 + 8}, {0, 1, -1}, Palette::ROOF);
        m.Quad({-12, 14, z0 + 8}, {12, 14, z0 + 8}, {12, 10, z0 + 10}, {-12, 10, z0 + 10}, {0, 0.3f, 1}, Palette::DARK);
    }
    m.Box(At({20, 4, 10}), {14, 8, 16}, Palette::PLASTER);
    m.Prism({-6, 0, 24}, 34, 2.2f, 1.4f, 8, Palette::BRICK);
    m.Prism({-6, 33, 24}, 1.2f, 1.7f, 1.7f, 8, Palette::DARK);
    factory->AddComponent<engine::MeshRenderer>(m.Take("Factory"), Palette::VertexColoured());
    // The chimney's cap ends at 33 + 1.2 = 34.2, so smoke starts just above it. Move this point
    // whenever the chimney's position or height changes.
    return Part("SmokeEmitter", factory, {-6, 34.5f, 24});
}

}  // namespace

GameObject* PropBuilder::Build(GameObject& parent, const Landscape& land) {
    GameObject* props = GameObject::Create("Props", &parent);
    Windmills(*props, land);
    OilPump(*props, land, {-1120, 260});
    OilPump(*props, land, {-1180, -80});
    return Factory(*props, land);
}

}  // namespace content
