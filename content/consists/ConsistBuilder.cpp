#include "content/consists/ConsistBuilder.h"

#include <cmath>
#include <string>

#include "content/consists/ConsistArt.h"
#include "content/consists/ConsistExhaust.h"
#include "content/consists/MenuTour.h"
#include "content/consists/RunningGearAnimation.h"
#include "content/hud/DrivingHud.h"
#include "content/track/TrackLayers.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/RailGuide.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelContact.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/locomotive/FollowCameraRecenter.h"
#include "game/locomotive/HeadlightSwitch.h"
#include "game/locomotive/TrainEngine.h"
#include "game/locomotive/WagonEngine.h"

namespace content {

using namespace engine;
using ringline::TrainEngine;
using ringline::WagonEngine;

namespace {

constexpr float GRAVITY = 9.81f;
constexpr float CONTACT_SPACING = 1.5f;
constexpr float DAMPING_RATIO = 0.5f;
constexpr float ROLLING_RESISTANCE = 0.002f;

GameObject* Child(const std::string& name, GameObject* parent, Vec3 local, int layer) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(local);
    go->layer = layer;
    return go;
}

struct VehicleParts {
    GameObject* object = nullptr;
    RigidBody* body = nullptr;
    GameObject* centerOfMass = nullptr;
    std::vector<Ref<WheelContact>> wheels;  // the rolling ones, front bogie first
    std::vector<Ref<Transform>> wheelSets;
};

// Wheel contacts face the rear: the drive's default negative power direction then pulls forward.
WheelContact* AddWheel(const std::string& name, GameObject* parent, Vec3 local, const VehicleSpec& v) {
    GameObject* go = Child(name, parent, local, TrackLayers::RUNNING_GEAR);
    go->transform().SetLocalEulerAngles({0, 180, 0});
    auto* w = go->AddComponent<WheelContact>();
    const float spring = v.mass * GRAVITY / (v.wheelCount() * ConsistBuilder::STATIC_DEFLECTION);
    w->radius = v.wheelRadius;
    w->suspensionDistance = ConsistBuilder::SUSPENSION_TRAVEL;
    w->spring = spring;
    w->damper = 2.0f * DAMPING_RATIO * std::sqrt(spring * v.mass / v.wheelCount());
    w->forwardFriction = ConsistBuilder::ADHESION;
    w->sidewaysFriction = ConsistBuilder::ADHESION;
    w->rollingResistance = ROLLING_RESISTANCE;
    w->groundMask = CollisionMatrix::Bit(TrackLayers::RAIL);
    return w;
}

VehicleParts BuildVehicle(const ConsistDesign& d, int index, GameObject* root, float drag,
                          const std::shared_ptr<Material>& windows) {
    const VehicleSpec& v = d.vehicles[static_cast<std::size_t>(index)];
    const bool lead = index == 0;
    VehicleParts out;
    GameObject* go = Child(v.name, root, Vec3(0), TrackLayers::VEHICLE_BODY);
    out.object = go;
    auto* body = go->AddComponent<RigidBody>();
    body->SetMass(v.mass);
    body->SetDrag(drag);
    // The drive sets these again at start; set here too so the first physics step is already right.
    body->SetCenterOfMass({0, v.centerOfMassHeight, 0});
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    out.body = body;
    out.centerOfMass = Child(ConsistBuilder::CENTER_OF_MASS, go, {0, v.centerOfMassHeight, 0}, TrackLayers::VEHICLE_BODY);

    GameObject* model = Child("Model", go, Vec3(0), TrackLayers::VEHICLE_BODY);
    model->AddComponent<MeshRenderer>(ConsistArt::BodyMesh(v, d.palette, d.drive.electric), ConsistArt::BodyMaterial());
    if (auto band = ConsistArt::WindowBandMesh(v, d.palette))
        Child("Windows", model, Vec3(0), TrackLayers::VEHICLE_BODY)
            ->AddComponent<MeshRenderer>(band, windows);

    // Any collision of this box derails the run (DerailDetection is added to this object).
    GameObject* shell = Child(ConsistBuilder::BODY_COLLIDER, go, {0, v.floorHeight + 0.5f * v.height, 0},
                              TrackLayers::VEHICLE_BODY);
    if (lead) shell->tag = ConsistBuilder::LOCOMOTIVE_TAG;
    shell->AddComponent<BoxCollider>()->SetSize({v.width, v.height, v.length});

    const float top = v.wheelRadius + ConsistBuilder::SUSPENSION_TRAVEL - ConsistBuilder::STATIC_DEFLECTION;
    const auto bogieMesh = ConsistArt::BogieMesh(v.axlesPerBogie, v.axleSpacing, v.wheelRadius, d.palette.frame);
    const Vec4 wheelColor = v.kind == VehicleKind::SteamLocomotive ? d.palette.stripe * 0.7f + Vec4(0, 0, 0, 0.3f)
                                                                    : Vec4(0.20f, 0.20f, 0.22f, 1);
    const auto wheelMesh = ConsistArt::WheelSetMesh(v.wheelRadius, wheelColor);
    for (int bogie = 0; bogie < 2; ++bogie) {
        const float bz = (bogie == 0 ? 0.5f : -0.5f) * v.bogieSpacing;
        const char* side = bogie == 0 ? "F" : "R";
        GameObject* frame = Child(std::string("Bogie_") + side, go, {0, 0, bz}, TrackLayers::RUNNING_GEAR);
        if (v.kind != VehicleKind::SteamLocomotive)
            frame->AddComponent<MeshRenderer>(bogieMesh, ConsistArt::RunningGearMaterial());
        for (int axle = 0; axle < v.axlesPerBogie; ++axle) {
            const float az = (axle - 0.5f * (v.axlesPerBogie - 1)) * v.axleSpacing;
            GameObject* set = Child(std::string("WheelSet_") + side + std::to_string(axle), frame,
                                    {0, v.wheelRadius, az}, TrackLayers::RUNNING_GEAR);
            // Turned like the wheel contacts, so their rotation rate spins the sets the right way.
            set->transform().SetLocalEulerAngles({0, 180, 0});
            set->AddComponent<MeshRenderer>(wheelMesh, ConsistArt::RunningGearMaterial());
            out.wheelSets.emplace_back(&set->transform());
            for (int s = 0; s < 2; ++s) {
                const float x = (s == 0 ? -0.5f : 0.5f) * CONTACT_SPACING;
                out.wheels.emplace_back(AddWheel(std::string("Wheel_") + side + std::to_string(axle) + (s == 0 ? "L" : "R"),
                                                 go, {x, top, bz + az}, v));
            }
        }
    }
    // Zero-friction spheres at mid-body that stop a rolled body grinding on the rails.
    GameObject* stabilizer = Child("Stabilizer", go, Vec3(0), TrackLayers::RUNNING_GEAR);
    for (int s = 0; s < 2; ++s)
        AddWheel(s == 0 ? "StabilizerWheel_L" : "StabilizerWheel_R", stabilizer,
                 {(s == 0 ? -0.5f : 0.5f) * CONTACT_SPACING, top, 0}, v);

    auto* guide = go->AddComponent<RailGuide>();
    guide->bogiePoints = {Vec3(0, 0, 0.5f * v.bogieSpacing), Vec3(0, 0, -0.5f * v.bogieSpacing)};
    return out;
}

AudioSource* Sound(GameObject* parent, const char* name, const char* clip, bool loop, float pitch = 1.0f) {
    GameObject* go = Child(name, parent, Vec3(0), parent->layer);
    auto* s = go->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetClip(SynthClips::Get(clip));
    s->SetLoop(loop);
    s->SetPitch(pitch);
    return s;
}

void AddDrive(const ConsistDesign& d, const VehicleParts& lead, const std::vector<VehicleParts>& all,
              const std::shared_ptr<Material>& windows) {
    const VehicleSpec& v = d.vehicles.front();
    GameObject* go = lead.object;
    auto* e = go->AddComponent<TrainEngine>();
    e->indexOfCab = d.drive.cab;
    e->steamSound = d.drive.steam;
    e->isElectricTrain = d.drive.electric;
    e->maxEnginePower = d.drive.maxEnginePower;
    e->maxSpeed = d.drive.maxSpeed;
    e->brakeEfficiency = d.drive.brakeEfficiency;
    e->maxRPM = 1000;
    e->offsetSpeedometerNeedle = DrivingHud::SPEED_NEEDLE_ZERO;
    e->offsetEndSpeedometerNeedle = DrivingHud::SPEED_NEEDLE_SWEEP;
    e->centerOfMass = lead.centerOfMass;
    e->gameHUDTemplate = DrivingHud::TemplateFor({static_cast<int>(d.drive.maxSpeed), d.drive.electric});
    e->listOfWheels = lead.wheelSets;
    e->listOfWheelColliders = lead.wheels;
    for (std::size_t i = 1; i < all.size(); ++i)
        if (d.vehicles[i].driven)
            e->listOfWheelColliders.insert(e->listOfWheelColliders.end(), all[i].wheels.begin(), all[i].wheels.end());
    if (all.size() > 1) e->nextWagon = all[1].body;

    GameObject* sounds = Child("Sounds", go, {0, v.floorHeight + 1.0f, 0}, TrackLayers::VEHICLE_BODY);
    e->soundHorn = Sound(sounds, "SoundHorn", "horn", true, d.drive.hornPitch);
    e->soundBell = Sound(sounds, "SoundBell", "bell", false, d.drive.bellPitch);
    if (d.drive.steam) {
        e->listOfSoundEngine = {Sound(sounds, "SoundBeat1", "steam_beat_1", false),
                                Sound(sounds, "SoundBeat2", "steam_beat_2", false),
                                Sound(sounds, "SoundSteam", "steam_loop", true)};
    } else {
        e->listOfSoundEngine = {Sound(sounds, "SoundEngine", d.drive.electric ? "electric_loop" : "diesel_loop", true)};
    }
    e->engineAudioSource = e->listOfSoundEngine.back();
    e->listOfSoundBrake = {Sound(sounds, "SoundBrakeRelease", "brake_release", false),
                           Sound(sounds, "SoundBrake", "brake_squeal", true)};
    e->wagonConnectPoint = &Child("WagonConnectPoint", go, {0, ConsistBuilder::COUPLER_HEIGHT, -0.5f * v.length},
                                  TrackLayers::VEHICLE_BODY)->transform();

    // Steam engines show their rods, so their wheels turn by the clip that also moves the rods.
    if (v.kind == VehicleKind::SteamLocomotive) {
        e->useWheelTransformAnimation = true;
        e->animationSpeedFactor = RunningGearAnimation::TurnsPerSecondAtTopSpeed(v, d.drive.maxSpeed);
        e->animationWheels =
            RunningGearAnimation::Build(*go, v, {0.86f, 0.86f, 0.88f, 1}, TrainEngine::WHEEL_ANIMATION_STATE);
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        if (i == 0 || d.vehicles[i].driven)
            ConsistExhaust::Add(*all[i].object, d.vehicles[i], d.drive.electric, *e, static_cast<int>(i) + 1);

    // Each consist has its own lens material, so switching one train's lights leaves the others alone.
    auto lens = std::make_shared<Material>(*ConsistArt::LampMaterial());
    auto* lights = go->AddComponent<ringline::HeadlightSwitch>();
    lights->glows.push_back({lens, ConsistArt::LampMaterial()->emission, ConsistArt::LAMP_OFF_EMISSION});
    // The train's lights also light its cabs and saloons.
    lights->glows.push_back({windows, ConsistArt::WINDOW_LIT_EMISSION, Vec3(0)});
    go->AddComponent<ringline::FollowCameraRecenter>();
    const Vec3 lamp = ConsistArt::HeadlampPosition(v);
    GameObject* light = Child(ConsistBuilder::HEADLIGHT, go, lamp + Vec3(0, 0, 0.15f), TrackLayers::VEHICLE_BODY);
    // Aimed just below level: the pool reaches well down the track, its near edge a few metres ahead.
    light->transform().SetLocalEulerAngles({2, 0, 0});
    auto* spot = light->AddComponent<Light>(Light::Type::Spot);
    spot->color = {1.0f, 0.94f, 0.80f, 1};
    spot->intensity = 3.2f;
    spot->range = 120;
    spot->spotAngle = 42;
    spot->innerSpotAngle = 26;
    for (float side : {-0.75f, 0.75f}) {
        GameObject* l = Child("Lamp", light, {side, 0, -0.12f}, TrackLayers::VEHICLE_BODY);
        l->AddComponent<MeshRenderer>(ConsistArt::LampMesh(), lens);
    }

    // Cab height: the driving views hang the camera 2 m above this pivot.
    const float cabZ = v.kind == VehicleKind::SteamLocomotive ? -0.5f * v.length + 1.4f
                       : v.kind == VehicleKind::ShunterHood   ? -0.5f * v.length + 2.0f
                       : v.kind == VehicleKind::PowerCar || v.kind == VehicleKind::Streamliner ? 0.5f * v.length - 4.2f
                                                                                                 : 0.5f * v.length - 2.0f;
    Child(ConsistBuilder::PIVOT, go, {v.kind == VehicleKind::SteamLocomotive ? 0.6f : 0.0f, v.floorHeight + 0.1f, cabZ},
          TrackLayers::VEHICLE_BODY);

    // The menu tour's viewpoints; the camera glides forward from each for a few seconds, at most
    // MenuTour::GLIDE_SPEED x 60 frames x 3 s = 45 m. Each glide ends short of the locomotive, so it stays ahead
    // of the camera and in frame throughout. Low glides keep between the platform lamp lines (about 6 m
    // either side of the track), so no pole stands beside the camera, and they run in front of the train,
    // clear of it; the high crossing starts beyond the station buildings and stays above their roofs.
    struct View {
        Vec3 position;
        Vec3 euler;
    };
    // A low run-in from ahead on the left, a high one over the track looking down at the nose, a low one
    // from further ahead on the right, and a crossing glide from high on the left towards the cab.
    const View views[] = {{{-3.0f, 2.8f, 72}, {0, 180, 0}},
                          {{0, 9.0f, 72}, {5, 180, 0}},
                          {{3.2f, 2.4f, 95}, {0, 181, 0}},
                          {{-50, 24, -25}, {19.7f, 63.4f, 0}}};
    for (int i = 0; i < 4; ++i) {
        GameObject* p = Child("PivotCamera" + std::to_string(i), go, views[i].position, TrackLayers::VEHICLE_BODY);
        p->transform().SetLocalEulerAngles(views[i].euler);
    }
}

}  // namespace

float ConsistBuilder::OffsetBehindLead(const ConsistDesign& d, int vehicle) {
    float s = 0;
    for (int i = 1; i <= vehicle && i < static_cast<int>(d.vehicles.size()); ++i)
        s += 0.5f * d.vehicles[static_cast<std::size_t>(i - 1)].length + COUPLER_GAP +
             0.5f * d.vehicles[static_cast<std::size_t>(i)].length;
    return s;
}

GameObject* ConsistBuilder::Build(const ConsistDesign& d) {
    World::Current().BeginBuild();
    GameObject* root = GameObject::Create(d.name);
    root->tag = ROOT_TAG;
    const float drag = d.BalancedDrag();
    std::vector<VehicleParts> parts;
    auto windows = std::make_shared<Material>(*ConsistArt::WindowMaterial());
    for (int i = 0; i < static_cast<int>(d.vehicles.size()); ++i) {
        parts.push_back(BuildVehicle(d, i, root, drag, windows));
        parts.back().object->transform().SetLocalPosition({0, 0, -OffsetBehindLead(d, i)});
    }
    AddDrive(d, parts.front(), parts, windows);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const VehicleSpec& v = d.vehicles[i];
        auto* wagon = parts[i].object->AddComponent<WagonEngine>();
        wagon->centerOfMass = parts[i].centerOfMass;
        wagon->listOfWheels = parts[i].wheelSets;
        wagon->listOfWheelColliders = parts[i].wheels;
        // Longitudinal and vertical held, a little sideways play, rotations free within limits.
        auto* joint = parts[i].object->AddComponent<CharacterJoint>();
        joint->connectedBody = parts[i - 1].body;
        joint->anchor = Vec3(0, COUPLER_HEIGHT, 0.5f * (v.length + COUPLER_GAP));
        joint->axis = Math::Forward();
        joint->swingAxis = Math::Up();
        joint->lowTwistLimit = -180;
        joint->highTwistLimit = 180;
        joint->swing1Limit = 30;
        joint->swing2Limit = 15;
        joint->lateralPlay = LATERAL_PLAY;
    }
    World::Current().EndBuild();
    return root;
}

}  // namespace content
