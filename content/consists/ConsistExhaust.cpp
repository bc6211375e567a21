/*
 * Gives a vehicle its exhaust by hanging a child object at the point ConsistArt names and putting
 * two components on it: the particle system, dressed by SteamLook or DieselLook, and a
 * LocomotiveExhaust that ties it to the engine. The look and the driver's kind both follow one
 * test of the vehicle's kind, so they cannot disagree.
 */
#include "content/consists/ConsistExhaust.h"

#include "content/consists/ConsistArt.h"
#include "content/track/TrackLayers.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "game/locomotive/LocomotiveExhaust.h"

namespace content {

using namespace engine;
using ringline::LocomotiveExhaust;

namespace {

void SteamLook(ParticleSystem& ps) {
    ps.maxParticles = ConsistExhaust::STEAM_CAP;
    ps.startLifetime = {2.2f, 3.0f};
    ps.startSize = {0.8f, 1.1f};
    ps.sizeOverLifetime = {{0, 0.7f}, {0.25f, 1.9f}, {1, 3.6f}};
    // Steam mixed with a little coal smoke: white out of the chimney, greying as it spreads.
    ps.colorOverLifetime = {{0, {0.96f, 0.96f, 0.96f, 0}},
                            {0.03f, {0.93f, 0.93f, 0.94f, 0.8f}},
                            {0.45f, {0.82f, 0.82f, 0.84f, 0.45f}},
                            {1, {0.74f, 0.74f, 0.77f, 0}}};
    // Negative, so the puffs rise instead of falling.
    ps.gravityModifier = -0.05f;
    ps.drag = 1.5f;
    ps.shapeAngle = 16;
    ps.shapeRadius = 0.18f;
}

void DieselLook(ParticleSystem& ps) {
    ps.maxParticles = ConsistExhaust::DIESEL_CAP;
    ps.startLifetime = {1.4f, 2.2f};
    ps.startSize = {0.45f, 0.6f};
    ps.sizeOverLifetime = {{0, 0.8f}, {1, 3.6f}};
    ps.colorOverLifetime = {
        {0, {0.42f, 0.42f, 0.44f, 0}}, {0.08f, {0.40f, 0.40f, 0.42f, 0.32f}}, {1, {0.55f, 0.55f, 0.58f, 0}}};
    ps.gravityModifier = -0.03f;
    ps.drag = 0.9f;
    ps.shapeAngle = 10;
    ps.shapeRadius = 0.08f;
}

}  // namespace

ParticleSystem* ConsistExhaust::Add(GameObject& vehicle, const VehicleSpec& v, bool electric,
                                    ringline::TrainEngine& drive, int seed) {
    const std::optional<Vec3> at = ConsistArt::ExhaustPosition(v, electric);
    // Leaving before the object is created keeps vehicles without an exhaust free of an empty
    // child.
    if (!at) return nullptr;
    const bool steam = v.kind == VehicleKind::SteamLocomotive;
    GameObject* go = GameObject::Create(OBJECT_NAME, &vehicle);
    go->layer = TrackLayers::VEHICLE_BODY;
    go->transform().SetLocalPosition(*at);
    auto* ps = go->AddComponent<ParticleSystem>();
    // Steam hangs in the air the train has left; so does a diesel's exhaust.
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->randomSeed = static_cast<std::uint32_t>(seed);
    if (steam)
        SteamLook(*ps);
    else
        DieselLook(*ps);
    auto* driver = go->AddComponent<LocomotiveExhaust>();
    driver->kind = steam ? LocomotiveExhaust::Kind::Steam : LocomotiveExhaust::Kind::Diesel;
    driver->engine = &drive;
    driver->exhaust = ps;
    // Steam keeps LocomotiveExhaust's own rates and speeds. For diesel, 36 at full power times the
    // longest lifetime of 2.2 is about 79, just under DIESEL_CAP; raising either one calls for a
    // larger cap.
    if (!steam) {
        driver->idleRate = 5;
        driver->fullRate = 36;
        driver->speedAtIdle = {1.2f, 1.8f};
        driver->speedAtFull = {3.0f, 4.5f};
    }
    return ps;
}

}  // namespace content
