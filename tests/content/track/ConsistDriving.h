// Test behaviours that drive a TestConsist and record what its bodies touch.
#pragma once

#include <string>
#include <vector>

#include "content/track/TestConsist.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

namespace content::test {

// Every collision reported for the collider it sits next to.
class ContactLog final : public engine::Behaviour {
    RINGLINE_COMPONENT(ContactLog)
  public:
    std::vector<std::string> others;
    void OnCollisionEnter(const engine::Collision& c) override { others.push_back(c.gameObject().name); }
};

// Holds a speed with the lead vehicle's motor and brakes, as a driver would. A heavier train wants
// more gain and torque.
class SpeedHold final : public engine::Behaviour {
    RINGLINE_COMPONENT(SpeedHold)
  public:
    TestConsist* consist = nullptr;
    float target = 0;
    float gain = 20000;
    float maxMotorTorque = 6000;
    float maxBrakeTorque = 4000;
    void FixedUpdate() override {
        using engine::Math;
        const float error =
            target - glm::dot(consist->lead().velocity(), consist->lead().rotation() * Math::Forward());
        consist->SetMotorTorque(Math::Clamp(error * gain, 0, maxMotorTorque));
        consist->SetBrakeTorque(Math::Clamp(-error * gain, 0, maxBrakeTorque));
    }
};

}  // namespace content::test
