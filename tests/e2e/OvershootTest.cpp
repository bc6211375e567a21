/*
 * Drives a diesel through the HUD past its mission platform, then reverses it into the stop zone
 * and expects the stop to be served. The sign's status guides the drive: idle outside the zone,
 * moving inside it, waiting once the train stands there with the safe brake on. DriveUntil and
 * StopTheTrain work the sliders frame by frame, and Speed feeds both of them.
 */
#include <gtest/gtest.h>

#include "GameRig.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/session/StopStationSignController.h"

namespace ringline::e2e {
namespace {

using namespace engine;
using Status = StopStationSignController::LocomotiveStatus;

// A driver who runs past the platform: the train must be able to come back into the stop zone.
class OvershootTest : public GameRig {
  protected:
    // The mission's stop is taken to be the first sign whose current mesh renderer is enabled;
    // null when there is none.
    static StopStationSignController* MissionStop() {
        for (auto* s : GameObject::FindObjectsOfType<StopStationSignController>())
            if (s->currentMeshRenderer && s->currentMeshRenderer->enabled()) return s;
        return nullptr;
    }
    // The length of the velocity, never negative, so the same cruise and stop limits hold in
    // reverse.
    static float Speed() {
        auto* body = TrainEngine::instance->GetComponent<RigidBody>();
        return body ? glm::length(body->velocity()) : 0.0f;
    }
    // The thumbs on the HUD's sliders.
    static void Controls(float throttle, float brake) {
        GameObject::Find("sliderThrottle")->GetComponent<Slider>()->SetValue(throttle);
        GameObject::Find("sliderBrake")->GetComponent<Slider>()->SetValue(brake);
    }
    // Throttle is all or nothing: with a cruise of 15, a speed of 14.9 sets 0.6 and 15 sets 0.
    // Once done() holds, the sliders keep their last values, so the train may still be pulling
    // when this returns.
    bool DriveUntil(const std::function<bool()>& done, float cruise, int frames) {
        return StepUntil(
            [&] {
                if (done()) return true;
                Controls(Speed() < cruise ? 0.6f : 0.0f, 0.0f);
                return false;
            },
            frames);
    }
    bool StopTheTrain() {
        Controls(0, 1);
        return StepUntil([] { return Speed() < 0.03f; }, 3000);
    }
};

TEST_F(OvershootTest, ADieselThatRunsPastThePlatformBacksIntoItAndIsServed) {
    Open(content::RailwayScene::NAME);
    ASSERT_TRUE(Click("ButtonDepartNow"));
    ASSERT_FALSE(TrainEngine::instance->isElectricTrain) << "LS08 is a diesel";
    ASSERT_TRUE(Click("ButtonSafeBrake"));
    ASSERT_FALSE(TrainEngine::instance->safeBrakeIsOn);
    StopStationSignController* stop = MissionStop();
    ASSERT_TRUE(stop);
    ASSERT_TRUE(DriveUntil([&] { return stop->locomotiveStatus == Status::moving; }, 15, 20000)) << "reach the platform";
    // The status falls back to idle only after the zone is left, so this wait has to follow the
    // one for moving.
    ASSERT_TRUE(DriveUntil([&] { return stop->locomotiveStatus == Status::idle; }, 8, 3000)) << "run past it";
    ASSERT_TRUE(StopTheTrain());
    Step(10);
    // Standing still beyond the platform must not count as a stop.
    EXPECT_EQ(stop->locomotiveStatus, Status::idle);

    ASSERT_TRUE(Click("ButtonReverse")) << "a way back to the platform";
    EXPECT_TRUE(TrainEngine::instance->reverseIsOn);
    ASSERT_TRUE(DriveUntil([&] { return stop->locomotiveStatus == Status::moving; }, 3, 3000)) << "back in the zone";
    // The throttle stays as DriveUntil left it, so the train rolls on for 60 × 0.02 = 1.2 s before
    // braking.
    Step(60);  // well inside
    ASSERT_TRUE(StopTheTrain());
    ASSERT_TRUE(Click("ButtonSafeBrake"));
    EXPECT_TRUE(StepUntil([&] { return stop->locomotiveStatus == Status::waiting; }, 100));
    EXPECT_TRUE(StepUntil([&] { return GameObject::Find("PanelMissionCompleted") != nullptr; }, 800));

    // The next run starts forwards again.
    ASSERT_TRUE(StepUntil([] { return MainMenuController::gameStatus == GameStatus::main_menu; }, 600));
    Step(5);
    EXPECT_FALSE(TrainEngine::instance->reverseIsOn);
}

}  // namespace
}  // namespace ringline::e2e
