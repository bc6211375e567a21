#include "content/track/TestConsist.h"

#include <cmath>

#include "content/track/TrackLayers.h"
#include "engine/core/World.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"

namespace content {

using namespace engine;

namespace {

constexpr float GRAVITY = 9.81f;

GameObject* Child(const std::string& name, GameObject* parent, Vec3 local, int layer) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(local);
    go->layer = layer;
    return go;
}

GameObject* BuildVehicle(const VehicleDesign& d, GameObject* root, const std::string& name,
                         const std::shared_ptr<PhysicsMaterial>& stabilizer, TestConsist& out) {
    GameObject* v = GameObject::Create(name, root);
    v->layer = TrackLayers::VEHICLE_BODY;
    auto* body = v->AddComponent<RigidBody>();
    body->SetMass(d.mass);
    body->SetDrag(d.drag);
    body->SetCenterOfMass(Vec3(0, d.centerOfMassHeight, 0));
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    Child("CenterOfMass", v, Vec3(0, d.centerOfMassHeight, 0), TrackLayers::VEHICLE_BODY);

    GameObject* shell =
        Child("Body", v, Vec3(0, d.floorHeight + 0.5f * d.height, 0), TrackLayers::VEHICLE_BODY);
    shell->tag = d.bodyTag;
    auto* box = shell->AddComponent<BoxCollider>();
    box->SetSize(Vec3(d.width, d.height, d.length));

    // Wheel tops sit so that the contacts are on the rail at the static deflection.
    const float top = d.wheelRadius + d.suspensionTravel - d.staticDeflection;
    const int wheels = d.wheelCount();
    const float spring = d.mass * GRAVITY / (wheels * d.staticDeflection);
    const float damper = 2.0f * d.dampingRatio * std::sqrt(spring * d.mass / wheels);
    for (int bogie = 0; bogie < 2; ++bogie) {
        const float bogieZ = (bogie == 0 ? 0.5f : -0.5f) * d.bogieSpacing;
        for (int axle = 0; axle < d.axlesPerBogie; ++axle) {
            const float z = bogieZ + (axle - 0.5f * (d.axlesPerBogie - 1)) * d.axleSpacing;
            for (int side = 0; side < 2; ++side) {
                const float x = (side == 0 ? -0.5f : 0.5f) * d.contactSpacing;
                std::string wheelName = std::string("Wheel_") + (bogie == 0 ? "F" : "R") +
                                        std::to_string(axle) + (side == 0 ? "L" : "R");
                auto* w = Child(wheelName, v, Vec3(x, top, z), TrackLayers::RUNNING_GEAR)
                              ->AddComponent<WheelContact>();
                w->radius = d.wheelRadius;
                w->suspensionDistance = d.suspensionTravel;
                w->spring = spring;
                w->damper = damper;
                w->forwardFriction = d.adhesion;
                w->sidewaysFriction = d.adhesion;
                w->rollingResistance = d.rollingResistance;
                w->groundMask = CollisionMatrix::Bit(TrackLayers::RAIL);
                if (out.vehicles.empty()) out.drivenWheels.emplace_back(w);
            }
        }
    }
    for (int k = 0; k < d.stabilizers; ++k) {
        const float x = (k % 2 == 0 ? -0.5f : 0.5f) * d.contactSpacing;
        GameObject* sphere = Child(k % 2 == 0 ? "Stabilizer_L" : "Stabilizer_R", v, Vec3(x, top, 0),
                                   TrackLayers::RUNNING_GEAR);
        // A unit sphere scaled to the wheel's diameter, as the game makes its stabilizers.
        sphere->transform().SetLocalScale(Vec3(2.0f * d.wheelRadius));
        sphere->AddComponent<SphereCollider>()->SetSharedMaterial(stabilizer);
    }

    auto* guide = v->AddComponent<RailGuide>();
    guide->bogiePoints = {Vec3(0, 0, 0.5f * d.bogieSpacing), Vec3(0, 0, -0.5f * d.bogieSpacing)};

    out.vehicles.emplace_back(v);
    out.bodies.emplace_back(body);
    out.bodyColliders.emplace_back(box);
    out.guides.emplace_back(guide);
    return v;
}

// Both bogies on the centre line: the body sits on the chord between them, banked with the cant.
void Place(GameObject& v, const TrackSpline& track, float distance, const VehicleDesign& d, float direction) {
    const Vec3 front = track.PointAt(distance + direction * 0.5f * d.bogieSpacing);
    const Vec3 rear = track.PointAt(distance - direction * 0.5f * d.bogieSpacing);
    v.transform().SetPositionAndRotation(0.5f * (front + rear),
                                         Math::LookRotation(front - rear, track.FrameAt(distance).up));
}

}  // namespace

TestConsist TestConsist::Build(const TrackSpline& track, float distance, const VehicleDesign& lead,
                               const VehicleDesign& follower, int followers, bool reversed) {
    const float direction = reversed ? -1.0f : 1.0f;
    TestConsist c;
    World::Current().BeginBuild();
    GameObject* root = GameObject::Create("TestConsist");
    root->tag = "Convoy";
    c.root = root;
    const auto stabilizer = Resources::Load<PhysicsMaterial>("stabilizer");
    float s = distance;
    for (int i = 0; i <= followers; ++i) {
        const VehicleDesign& d = i == 0 ? lead : follower;
        const VehicleDesign& ahead = i <= 1 ? lead : follower;
        if (i > 0) s -= direction * (0.5f * ahead.length + d.couplerGap + 0.5f * d.length);
        GameObject* v = BuildVehicle(d, root, i == 0 ? d.name : d.name + std::to_string(i), stabilizer, c);
        Place(*v, track, s, d, direction);
        if (i > 0) {
            auto* joint = v->AddComponent<CharacterJoint>();
            joint->connectedBody = c.bodies[i - 1].get();
            joint->anchor = Vec3(0, d.couplerHeight, 0.5f * (d.length + d.couplerGap));
            joint->axis = Math::Forward();
            joint->swingAxis = Math::Up();
            joint->lowTwistLimit = -180;
            joint->highTwistLimit = 180;
            joint->swing1Limit = 30;
            joint->swing2Limit = 15;
            joint->lateralPlay = 0.15f;
            c.couplings.emplace_back(joint);
        }
    }
    World::Current().EndBuild();
    return c;
}

void TestConsist::SetMotorTorque(float torque) {
    for (auto& w : drivenWheels)
        if (w) w->motorTorque = torque;
}

void TestConsist::SetBrakeTorque(float torque) {
    for (auto& w : drivenWheels)
        if (w) w->brakeTorque = torque;
}

void TestConsist::SetSpeed(const TrackSpline& track, float speed) {
    for (auto& b : bodies) {
        if (!b) continue;
        const GuideFrame f = track.Project(b->worldCenterOfMass(), -1);
        b->SetVelocity(f.tangent * speed);
        b->SetAngularVelocity(Vec3(0, speed * f.curvature, 0));
    }
}

bool TestConsist::AllGuided() const {
    for (auto& g : guides)
        if (!g || !g->isGuided()) return false;
    return true;
}

}  // namespace content
