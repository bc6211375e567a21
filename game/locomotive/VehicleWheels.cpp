/*
 * Readies a vehicle for physics and turns its visible wheels. Prepare picks the enabled wheel
 * contacts, has UnderStabilizer sort them by parent name and lets MakeSphere replace the matches,
 * while PrepareBody sets up the rigid body separately. Spin keeps no state here; the caller owns
 * the pending angle.
 */
#include "game/locomotive/VehicleWheels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelContact.h"
#include "engine/primitives/Primitive.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"

namespace ringline {

using namespace engine;

RigidBody* VehicleWheels::PrepareBody(Component& vehicle, GameObject* centerOfMass, const std::string& kind) {
    auto* body = vehicle.GetComponent<RigidBody>();
    if (!body) {
        Log::Error(kind + " on '" + vehicle.name() + "' has no rigid body");
        return nullptr;
    }
    if (centerOfMass) body->SetCenterOfMass(centerOfMass->transform().localPosition());
    // Continuous detection keeps a fast body from passing through thin colliders between steps,
    // and interpolation smooths its motion between physics steps.
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    return body;
}

void VehicleWheels::Spin(std::vector<Ref<Transform>>& wheels, float& pending, float degrees) {
    // A quarter of a degree, 2 mm at the rim of a metre wheel: a standing train's wheels jitter by about a
    // thousandth of a degree a step either way and take hours to gather that.
    constexpr float SHOWN_TURN = 0.25f;
    pending += degrees;
    // The negated test also catches NaN, which would otherwise stay in pending and stop the wheels
    // for good. With 0.1 degrees a call, two calls only gather and the third turns the wheels by
    // the whole 0.3.
    if (!(std::fabs(pending) >= SHOWN_TURN)) {
        if (!std::isfinite(pending)) pending = 0.0f;
        return;
    }
    for (auto& wheel : wheels)
        if (wheel) wheel->Rotate(Vec3(pending, 0, 0));
    pending = 0.0f;
}

// Looks at the direct parent only, ignoring case, so "Stabilizer_L" matches.
bool VehicleWheels::UnderStabilizer(const WheelContact& wheel) {
    Transform* parent = wheel.transform().parent();
    if (!parent) return false;
    std::string lower = parent->gameObject().name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("stabilizer") != std::string::npos;
}

GameObject* VehicleWheels::MakeSphere(WheelContact& wheel) {
    GameObject* sphere = Primitive::Create(PrimitiveType::Sphere);
    sphere->layer = wheel.gameObject().layer;
    sphere->name = wheel.gameObject().name + "_sphere";
    sphere->transform().SetParent(&wheel.transform(), false);
    sphere->transform().SetLocalPosition(Vec3(0));
    sphere->transform().SetLocalEulerAngles(Vec3(0, 0, 90));
    // Scale is a diameter: a radius of 0.5 gives 1.0.
    sphere->transform().SetLocalScale(Vec3(2.0f * wheel.radius));
    if (auto* collider = sphere->GetComponent<SphereCollider>())
        collider->SetSharedMaterial(Resources::Load<PhysicsMaterial>("stabilizer"));
    wheel.SetEnabled(false);
    if (auto* r = sphere->GetComponent<MeshRenderer>()) r->SetEnabled(false);
    return sphere;
}

std::vector<WheelContact*> VehicleWheels::Prepare(GameObject& vehicle) {
    std::vector<WheelContact*> wheels;
    for (WheelContact* w : vehicle.GetComponentsInChildren<WheelContact>())
        if (w->enabled()) wheels.push_back(w);
    // The list is complete before MakeSphere disables contacts and adds children. A second Prepare
    // skips contacts already replaced, so they get no second sphere.
    for (WheelContact* w : wheels) {
        if (UnderStabilizer(*w)) MakeSphere(*w);
        w->forceAppPointDistance = w->suspensionDistance * 10.0f;
    }
    return wheels;
}

}  // namespace ringline
