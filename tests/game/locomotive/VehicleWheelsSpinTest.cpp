// Wheel looks turn by what the drive asks, but a standing train's jitter of a thousandth of a degree a step
// leaves them untouched (what is drawn from them stays still).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/locomotive/VehicleWheels.h"

namespace ringline::test {
namespace {

using namespace engine;

TEST(VehicleWheelsSpinTest, JitterIsHeldBackAndRealTurnsAddUpExactly) {
    World world;
    GameObject* wheel = GameObject::Create("Wheel");
    std::vector<Ref<Transform>> wheels{Ref<Transform>(&wheel->transform())};
    float pending = 0.0f;
    const std::uint64_t still = wheel->transform().version();
    for (int i = 0; i < 1000; ++i) VehicleWheels::Spin(wheels, pending, (i % 2 ? 1.0f : -1.0f) * 1e-3f);
    EXPECT_EQ(wheel->transform().version(), still);

    // 0.1 degree a step: shown every third step, and nothing lost on the way.
    for (int i = 0; i < 30; ++i) VehicleWheels::Spin(wheels, pending, 0.1f);
    const float shown = wheel->transform().localEulerAngles().x + pending;
    EXPECT_NEAR(shown, 3.0f, 1e-3f);
    EXPECT_NE(wheel->transform().version(), still);

    VehicleWheels::Spin(wheels, pending, std::nanf(""));
    EXPECT_EQ(pending, 0.0f);
}

}  // namespace
}  // namespace ringline::test
