/*
 * Pins down the numbers of the locomotive drive: engine speed, gearing, torque, brakes, gauges and
 * sounds. Most tests start a locomotive through Running, set slider, speed or engine speed by
 * hand, step a known number of frames and compare the public fields, so a changed constant in the
 * drive shows up here as a changed figure. The current locomotive and its HUD are static, which is
 * why tests that need a second one destroy the first or check how it is replaced.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/locomotive/LocomotiveFixture.h"

namespace ringline::test {
namespace {

using namespace engine;

class TrainEngineTest : public LocomotiveFixture {
  protected:
    // Started with the safe brake released and the throttle at `throttle`.
    TrainEngine* Running(float throttle, bool electric = false) {
        TrainEngine* e = MakeLocomotive("Loco", electric);
        e->startOnSafeBreak = false;
        // The first step runs the set-up that looks up the sliders, so startOnSafeBreak goes
        // before it and the throttle value after it.
        Step();
        e->sliderThrottle->SetValue(throttle);
        return e;
    }
};

TEST_F(TrainEngineTest, EngineSpeedWindsUpByHalfAStepAndDownByFiveFromNoTorqueAtRest) {
    TrainEngine* e = Running(1);
    const float before = e->currentRPM;
    Step();
    EXPECT_FLOAT_EQ(e->currentRPM, before + 0.5f);
    // The torque expected below is negative because powerDirection is -1 while the train is not
    // reversed.
    Step();
    // The torque of a step comes from the engine speed of the step before.
    EXPECT_FLOAT_EQ(e->listOfWheelColliders[0]->motorTorque,
                    -e->maxEnginePower * 1.0f * (before + 0.5f) / (e->maxRPM * 0.25f) * 5.0f / 4.0f);
    for (int i = 0; i < 40; ++i) Step();
    const float wound = e->currentRPM;
    // 2 steps above and 40 in the loop make 42, so the speed has risen by 21.
    EXPECT_FLOAT_EQ(wound, before + 0.5f * 42);
    e->sliderThrottle->SetValue(0);
    Step();
    // One step without throttle takes off as much as ten steps of winding up add.
    EXPECT_FLOAT_EQ(e->currentRPM, wound - 5.0f);
}

TEST_F(TrainEngineTest, EngineSpeedStaysWithinPlusAndMinusMaxRpm) {
    TrainEngine* up = Running(1);
    // 949.8 + 0.5 would be 950.3, so this step has to be cut to 950 and the next must stay there.
    up->currentRPM = 949.8f;
    Step();
    EXPECT_FLOAT_EQ(up->currentRPM, 950.0f);
    Step();
    EXPECT_FLOAT_EQ(up->currentRPM, 950.0f);
    // Removed so that the next locomotive sets up without this one beside it.
    Object::DestroyImmediate(&up->gameObject());

    // Electric, because only that HUD's throttle reaches -1.
    TrainEngine* down = Running(-1, true);
    // Getting from -947 to -950 in one step shows that the change is 5, cut at the limit; a change
    // of 0.5 would end at -947.5.
    down->currentRPM = -947.0f;
    Step();
    EXPECT_FLOAT_EQ(down->currentRPM, -950.0f);
    EXPECT_TRUE(down->reverseIsOn);
}

TEST_F(TrainEngineTest, GearBandsSwitchAtTheirLowerEdgesAndHoldAboveTopSpeed) {
    struct Case {
        float speed;
        float expected;
    };
    // The edges tried here are multiples of a tenth of the top speed: for 120 the second band
    // starts at 12, so 11.99 still gives 1 and 12 gives 0.89.
    for (Case c : {Case{0, 1.0f}, Case{11.99f, 1.0f}, Case{12, 0.89f}, Case{24, 0.78f}, Case{59.9f, 0.58f},
                   Case{60, 0.5f}, Case{107.9f, 0.28f}, Case{108, 0.22f}, Case{119.9f, 0.22f}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_FLOAT_EQ(TrainEngine::GearRatioFor(c.speed, 120, 0.5f), c.expected);
    }
    // From top speed on there is no band, and the ratio passed in as third argument comes back
    // unchanged: 0.35 here, 0.22 below.
    EXPECT_FLOAT_EQ(TrainEngine::GearRatioFor(120, 120, 0.35f), 0.35f);
    EXPECT_FLOAT_EQ(TrainEngine::GearRatioFor(400, 120, 0.22f), 0.22f);
}

TEST_F(TrainEngineTest, InMphTheFirstBandReachesHigherPhysicalSpeeds) {
    // 4 m/s: 14.4 km/h is in the second band, 8.9 mph still in the first.
    for (bool kmh : {true, false}) {
        TrainEngine* e = Running(1);
        e->showKMH = kmh;
        SetSpeed(*e, 4.0f);
        Step(2);
        EXPECT_FLOAT_EQ(e->gearRatio, kmh ? 0.89f : 1.0f) << kmh;
        Object::DestroyImmediate(&e->gameObject());
    }
}

TEST_F(TrainEngineTest, TheSafeBrakeZeroesTheThrottleAndHoldsEveryWheelWithTheLastMotorTorque) {
    TrainEngine* e = Running(1);
    Step(30);
    const float lastTorque = e->listOfWheelColliders[0]->motorTorque;
    // Were it zero, the comparison below could not tell a kept torque from a cleared one.
    ASSERT_NE(lastTorque, 0.0f);
    e->OnButtonSafeBrakeClick();
    EXPECT_TRUE(e->safeBrakeIsOn);
    EXPECT_FLOAT_EQ(e->sliderThrottle->value(), 0.0f);
    EXPECT_FALSE(e->listOfSoundBrake[0]->isPlaying()) << "engaging makes no sound";
    // Five steps with the throttle at 0 must leave motorTorque as it was. The brake works against
    // it with 2500 on each wheel; the motor side is not reset.
    Step(5);
    for (auto& w : e->listOfWheelColliders) {
        EXPECT_FLOAT_EQ(w->brakeTorque, 2500.0f);
        EXPECT_FLOAT_EQ(w->motorTorque, lastTorque);
    }
    e->OnButtonSafeBrakeClick();
    EXPECT_TRUE(e->listOfSoundBrake[0]->isPlaying()) << "releasing hisses";
}

TEST_F(TrainEngineTest, ReverseTogglesTheDirectionAndAnElectricTrainReversesByItsThrottle) {
    TrainEngine* e = Running(0);
    e->OnButtonReverseClick();
    EXPECT_TRUE(e->reverseIsOn);
    // 1 is reverse and -1 forward, so the sign reads opposite to what one may expect.
    EXPECT_FLOAT_EQ(e->powerDirection, 1.0f);
    e->OnButtonReverseClick();
    EXPECT_FALSE(e->reverseIsOn);
    EXPECT_FLOAT_EQ(e->powerDirection, -1.0f);
    Object::DestroyImmediate(&e->gameObject());

    TrainEngine* electric = Running(-0.5f, true);
    Step(10);
    EXPECT_TRUE(electric->reverseIsOn);
    EXPECT_LT(electric->currentRPM, 0.0f);
    // An electric train reverses through the negative engine speed. powerDirection must stay as it
    // was, or the two signs would cancel.
    EXPECT_FLOAT_EQ(electric->powerDirection, -1.0f);
}

TEST_F(TrainEngineTest, WheelsUnderAStabilizerParentBecomeInvisibleSpheresInAnyLetterCase) {
    TrainEngine* e = MakeLocomotive();
    // Only the parent's name marks the wheel as a stabilizer; the mixed case proves that letter
    // case does not count.
    GameObject* stab = GameObject::Create("Mid_STABILIZER", &e->gameObject());
    auto* w = GameObject::Create("Hold", stab)->AddComponent<WheelContact>();
    w->radius = 0.45f;
    w->suspensionDistance = 0.15f;
    Step();
    // The sphere hangs below the wheel and is named after it with "_sphere" added.
    Transform* sphere = stab->transform().Find("Hold/Hold_sphere");
    ASSERT_NE(sphere, nullptr);
    EXPECT_FALSE(w->enabled());
    EXPECT_FLOAT_EQ(w->forceAppPointDistance, 1.5f);
    // The scale is the diameter: 2 * 0.45 = 0.9.
    EXPECT_FLOAT_EQ(sphere->localScale().x, 0.9f);
    EXPECT_NEAR(sphere->localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(sphere->gameObject().layer, w->gameObject().layer);
    EXPECT_FALSE(sphere->gameObject().GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(sphere->gameObject().GetComponent<SphereCollider>()->sharedMaterial()->name, "stabilizer");
    // The ordinary wheels keep rolling.
    EXPECT_TRUE(e->listOfWheelColliders[0]->enabled());
    EXPECT_FLOAT_EQ(e->listOfWheelColliders[0]->forceAppPointDistance, 2.0f);
}

TEST_F(TrainEngineTest, ASecondLocomotiveDestroysTheFirstHudAndBecomesTheInstance) {
    TrainEngine* first = MakeLocomotive("First");
    Step();
    EXPECT_EQ(TrainEngine::instance.get(), first);
    // Held as a Ref because it turns false once the object is destroyed, which is how the end of
    // the old HUD is detected below.
    Ref<GameObject> firstHud = TrainEngine::gameHUD;
    ASSERT_TRUE(firstHud);
    // The HUD starts hidden, yet its sliders have been found.
    EXPECT_FALSE(firstHud->activeSelf());
    EXPECT_TRUE(first->safeBrakeIsOn);
    EXPECT_TRUE(first->sliderThrottle);
    TrainEngine* second = MakeLocomotive("Second");
    // The instance changes as soon as the component is added; the HUD is replaced only in the step
    // that follows.
    EXPECT_EQ(TrainEngine::instance.get(), second);
    Step();
    EXPECT_FALSE(firstHud);
    EXPECT_TRUE(TrainEngine::gameHUD);
    EXPECT_EQ(second->sliderThrottle->gameObject().transform().root().gameObject().name, "TestHUD");
}

TEST_F(TrainEngineTest, GaugesAtRestAndAtOneHundredKilometresAnHour) {
    TrainEngine* e = Running(0);
    // The needle's angle at speed zero. The next field is how far it sweeps to top speed, turning
    // towards smaller angles.
    e->offsetSpeedometerNeedle = 135;
    e->offsetEndSpeedometerNeedle = 270;
    Step();
    EXPECT_EQ(e->textSpeedometer->text, "000");
    EXPECT_EQ(e->textTachometer->text, "075");
    EXPECT_NEAR(Math::DeltaAngle(NeedleZ(e->imageSpeedometerNeedle), 135), 0, 1e-3f);
    // 155 - 306 * (75 + jitter) / 950: +131 less at most 0.64.
    EXPECT_LE(std::fabs(Math::DeltaAngle(NeedleZ(e->imageTachometerNeedle), 130.84f)), 0.7f);

    SetSpeed(*e, 100 / 3.6f);
    Step();
    // The figure shown is 1.75 times the speed: 100 gives 175, and in mph 62.1 gives 108.7,
    // rounded to 109. The needle uses the speed without that factor.
    EXPECT_EQ(e->textSpeedometer->text, "175");
    const float kmhNeedle = NeedleZ(e->imageSpeedometerNeedle);
    // 135 - 270 * 100 / 120 = -90 degrees.
    EXPECT_NEAR(Math::DeltaAngle(kmhNeedle, 135 - 270 * 100.0f / 120), 0, 1e-3f);
    e->showKMH = false;
    Step();
    EXPECT_EQ(e->textSpeedometer->text, "109");
    // The needle shows the share of top speed, so changing the unit must not move it.
    EXPECT_NEAR(Math::DeltaAngle(NeedleZ(e->imageSpeedometerNeedle), kmhNeedle), 0, 1e-3f);

    e->showKMH = true;
    SetSpeed(*e, 600 / 3.6f);
    Step();
    EXPECT_EQ(e->textSpeedometer->text, "1050");
    // Past top speed the needle stops at the end of its sweep, -135 degrees, while the text goes
    // on to 600 * 1.75 = 1050.
    EXPECT_NEAR(Math::DeltaAngle(NeedleZ(e->imageSpeedometerNeedle), 135 - 270), 0, 1e-3f);
}

TEST_F(TrainEngineTest, SteamBeatsAlternateEveryTwoSecondsAtATenthOfTopSpeed) {
    TrainEngine* e = MakeLocomotive("Steamer", false, true);
    e->startOnSafeBreak = false;
    Step();
    MainMenuController::gameStatus = GameStatus::game_play;
    SetSpeed(*e, 12 / 3.6f);
    std::vector<int> beats;
    std::vector<int> indexes;
    for (int step = 0; step < 400; ++step) {
        const int before = e->lastIndex;
        Step();
        // The timer is set back to exactly zero on the step that plays a beat, so the exact
        // comparison finds each one.
        if (e->totalTime == 0.0f) {
            beats.push_back(step);
            indexes.push_back(e->lastIndex);
            EXPECT_NE(e->lastIndex, before);
        }
    }
    // 400 steps are 8 s, enough for beats near 0, 2, 4 and 6 s. The spacing allowed below, 2.03
    // give or take 0.021, admits gaps of 101 or 102 steps.
    ASSERT_GE(beats.size(), 3u);
    EXPECT_LE(beats[0], 1) << "the first beat comes as soon as the train moves";
    // The timer passes 2 s one or two steps after it, counted in whole steps.
    for (std::size_t i = 1; i < beats.size(); ++i) EXPECT_NEAR((beats[i] - beats[i - 1]) * STEP, 2.03f, 0.021f);
    EXPECT_TRUE(e->listOfSoundEngine[2]->isPlaying());
}

TEST_F(TrainEngineTest, EngineSoundsStartOnlyInGamePlay) {
    TrainEngine* e = Running(0);
    // The status is still main_menu, so the loop must stay silent however many frames pass.
    Step(5);
    EXPECT_FALSE(e->listOfSoundEngine[0]->isPlaying());
    MainMenuController::gameStatus = GameStatus::game_play;
    Step();
    EXPECT_TRUE(e->listOfSoundEngine[0]->isPlaying());
    EXPECT_FLOAT_EQ(e->listOfSoundEngine[0]->volume(), 0.25f);
    // 66 percent of the top engine speed, 627. The step moves it by only 0.5, which the tolerance
    // on the pitch absorbs.
    e->currentRPM = 950 * 0.66f;
    e->sliderThrottle->SetValue(1);
    Step();
    EXPECT_NEAR(e->listOfSoundEngine[0]->pitch(), 1.5f, 0.01f);
}

TEST_F(TrainEngineTest, TheHornFadesInAndOutAndAReleaseMidwayFadesFromWhereItGot) {
    TrainEngine* e = Running(0);
    AudioSource& horn = *e->soundHorn;
    e->OnButtonHornDown();
    EXPECT_TRUE(horn.isPlaying());
    Step();  // The first fade step runs at once, with the scheduled operations of the frame.
    EXPECT_NEAR(horn.volume(), 0.035f, 1e-4f);
    world.RunFrames(5 * 5, STEP);  // 0.5 s: ten more steps
    // The fade repeats every 0.05 s, so 25 frames give ten steps after the first: 11 * 0.035 =
    // 0.385.
    EXPECT_NEAR(horn.volume(), 0.035f * 11, 1e-3f);
    e->OnButtonHornUp();
    Step();
    const float released = horn.volume();
    // 0.385 - 0.025 = 0.36. If the fade-in were still running, the volume would not have dropped
    // by exactly one fade-out step.
    EXPECT_NEAR(released, 0.035f * 11 - 0.025f, 1e-3f);
    // 2 s hold about 40 fade steps, worth up to 1.0 downwards and 1.4 upwards, so either fade has
    // reached its end and must have cancelled itself.
    world.RunFrames(100, STEP);
    EXPECT_FLOAT_EQ(horn.volume(), 0.0f);
    EXPECT_TRUE(horn.isPlaying()) << "it keeps playing silently";
    EXPECT_FALSE(e->IsInvoking("StopHorn"));
    e->OnButtonHornDown();
    Step();
    EXPECT_NEAR(horn.volume(), 0.035f, 1e-4f) << "each press starts from silence";
    world.RunFrames(100, STEP);
    EXPECT_FLOAT_EQ(horn.volume(), 1.0f);
    EXPECT_FALSE(e->IsInvoking("StartHorn"));
}

TEST_F(TrainEngineTest, TheBellRingsAtFullVolumeFromTheStartOnEveryPress) {
    TrainEngine* e = Running(0);
    // Lowered first, so the check below proves that the press itself restores full volume.
    e->soundBell->SetVolume(0.2f);
    e->OnButtonBellDown();
    EXPECT_TRUE(e->soundBell->isPlaying());
    EXPECT_FLOAT_EQ(e->soundBell->volume(), 1.0f);
    e->OnButtonBellUp();
    // Releasing does not cut the bell; its clip does not loop and rings out.
    EXPECT_TRUE(e->soundBell->isPlaying());
}

TEST_F(TrainEngineTest, BrakeSoundFollowsTheSliderAndTheSpeedAboveACrawl) {
    TrainEngine* e = Running(0);
    AudioSource& squeal = *e->listOfSoundBrake[1];
    e->sliderBrake->SetValue(1);
    SetSpeed(*e, 0.02f);
    Step();
    EXPECT_FALSE(squeal.isPlaying()) << "not at a crawl";
    SetSpeed(*e, 2.0f);
    Step();
    EXPECT_TRUE(squeal.isPlaying());
    // Volume is slider times speed times 0.25: 1 * 2 * 0.25 = 0.5.
    EXPECT_NEAR(squeal.volume(), 0.5f, 1e-3f);
    // 10 m/s asks for 2.5; the source plays it at its maximum.
    SetSpeed(*e, 10.0f);
    Step();
    EXPECT_FLOAT_EQ(squeal.volume(), 1.0f);
    // The slider brake at its full position gives 1250, half of the 2500 the safe brake applies.
    EXPECT_FLOAT_EQ(e->brakeTorque, 2500 * 1 * 0.5f);
    e->sliderBrake->SetValue(0);
    Step();
    EXPECT_FALSE(squeal.isPlaying());
}

}  // namespace
}  // namespace ringline::test
