/*
 * Runs the exhaust component on a bare locomotive and judges it by the particle system it feeds:
 * particle count, emission rate, start speed, positions and colour. Build wires locomotive,
 * particle system and component together, steps once to start them and then switches to game play.
 * Steam is tied to the locomotive's beat counter, so counts are compared frame by frame, while
 * diesel follows the engine speed and shows in the rate. The scene lighting is global and is reset
 * after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/locomotive/LocomotiveExhaust.h"
#include "tests/game/locomotive/LocomotiveFixture.h"

namespace ringline::test {
namespace {

using namespace engine;

class LocomotiveExhaustTest : public LocomotiveFixture {
  protected:
    TrainEngine* loco = nullptr;
    LocomotiveExhaust* driver = nullptr;
    ParticleSystem* ps = nullptr;

    void Build(LocomotiveExhaust::Kind kind) {
        // The steam sound set goes with the steam kind, whose puffs follow the locomotive's
        // exhaust beats.
        loco = MakeLocomotive("Loco", false, kind == LocomotiveExhaust::Kind::Steam);
        // Has to be cleared before the first Step, which would otherwise start with the safe brake
        // on.
        loco->startOnSafeBreak = false;
        GameObject* chimney = GameObject::Create("Exhaust", &loco->gameObject());
        ps = chimney->AddComponent<ParticleSystem>();
        ps->simulationSpace = ParticleSystem::SimulationSpace::World;
        ps->startLifetime = {60.0f};  // nothing dies while the test counts
        // Far above what the tests emit, so a count never stops at the limit. The longest count
        // spans about 700 frames, 14 s, well inside the 60 s lifetime.
        ps->maxParticles = 10000;
        driver = chimney->AddComponent<LocomotiveExhaust>();
        driver->kind = kind;
        driver->engine = loco;
        driver->exhaust = ps;
        Step();
        MainMenuController::gameStatus = GameStatus::game_play;
    }
    void TearDown() override {
        RenderSettings::Reset();
        LocomotiveFixture::TearDown();
    }
};

TEST_F(LocomotiveExhaustTest, SteamPuffsOncePerExhaustBeatSizedByTheRegulatorAndWispsAtRest) {
    Build(LocomotiveExhaust::Kind::Steam);
    // Standing: no beats, only the slow wisp.
    Step(100);
    EXPECT_EQ(loco->exhaustBeats(), 0);
    // 100 frames are 2 s, hence idleRate * 2; the margin of one covers a fraction of a particle.
    EXPECT_NEAR(ps->particleCount(), driver->idleRate * 2.0f, 1.0f);

    // 12 km/h of 120: a beat every 2 s. Between beats the count grows by the wisp only; on a beat's
    // frame it jumps by a puff of the regulator's size.
    for (float throttle : {1.0f, 0.0f}) {
        SCOPED_TRACE(throttle);
        loco->sliderThrottle->SetValue(throttle);
        SetSpeed(*loco, 12 / 3.6f);
        int puffs = 0;
        // 300 frames are 6 s, about three beats at one every 2 s. Where the run starts within a
        // beat can shift that by one, hence the bounds 2 and 4.
        for (int step = 0; step < 300; ++step) {
            const int beats = loco->exhaustBeats();
            const int before = ps->particleCount();
            Step();
            const int grown = ps->particleCount() - before;
            if (loco->exhaustBeats() != beats) {
                ++puffs;
                EXPECT_GE(grown, driver->PuffSize(throttle));
                // The extra one is the wisp, which may also emit on a beat's frame.
                EXPECT_LE(grown, driver->PuffSize(throttle) + 1);
            } else {
                EXPECT_LE(grown, 1);
            }
        }
        EXPECT_GE(puffs, 2);
        EXPECT_LE(puffs, 4);
    }
    EXPECT_EQ(driver->PuffSize(1), driver->puffAtFull);
    EXPECT_EQ(driver->PuffSize(0), driver->puffAtIdle);
}

TEST_F(LocomotiveExhaustTest, DieselExhaustGrowsWithTheEngineSpeedAndFallsToIdleWhenTheDriveStops) {
    Build(LocomotiveExhaust::Kind::Diesel);
    Step();
    EXPECT_FLOAT_EQ(ps->rateOverTime, driver->idleRate);
    // Set directly because winding up adds only 0.5 a step: from 75 at rest to 950 would take 1750
    // steps.
    loco->currentRPM = loco->maxRPM;
    loco->sliderThrottle->SetValue(1);
    Step();
    EXPECT_NEAR(ps->rateOverTime, driver->fullRate, 0.1f);
    EXPECT_FLOAT_EQ(ps->startSpeed.max, driver->speedAtFull.max);
    const int before = ps->particleCount();
    // 50 frames make one second, so the growth in count equals the rate itself.
    Step(50);
    EXPECT_NEAR(ps->particleCount() - before, driver->fullRate, 2.0f);
    // A disabled drive (end of run, derailment) leaves the engine idling.
    loco->SetEnabled(false);
    Step();
    EXPECT_FLOAT_EQ(ps->rateOverTime, driver->idleRate);
}

TEST_F(LocomotiveExhaustTest, AtSpeedThePlumeTrailsNoFurtherThanItsLengthBehindTheChimney) {
    Build(LocomotiveExhaust::Kind::Steam);
    ps->startLifetime = {2.5f, 3.0f};
    // Build has already started the component. It is started again after the lifetimes change, so
    // that it works from the new ones.
    driver->Start();
    loco->sliderThrottle->SetValue(1);
    SetSpeed(*loco, 30);
    // 4 s is longer than the longest lifetime, so the plume has reached its full length.
    // Unlimited, a particle left behind at 30 m/s for 3 s would trail by 90 m.
    Step(200);
    ASSERT_GT(ps->particleCount(), 10);
    float farthest = 0;
    for (const Particle& p : ps->particles())
        farthest = std::max(farthest, ps->transform().position().z - p.position.z);
    EXPECT_LE(farthest, driver->plumeLength + 1.0f);
    // The lower bound keeps a plume cut down to almost nothing from passing.
    EXPECT_GT(farthest, 0.5f * driver->plumeLength);
}

TEST_F(LocomotiveExhaustTest, SteamIsDrawnAsBrightAsTheSceneIsLit) {
    Build(LocomotiveExhaust::Kind::Steam);
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>(Light::Type::Directional);
    RenderSettings::ambientLight = {0.4f, 0.42f, 0.46f, 1};
    sun->intensity = 1.0f;
    Step();
    EXPECT_GT(ps->material->color.x, 0.95f);
    // Night: weak moonlight and a dark sky.
    RenderSettings::ambientLight = {0.09f, 0.10f, 0.16f, 1};
    sun->intensity = 0.22f;
    Step();
    EXPECT_LT(ps->material->color.x, 0.3f);
    sun->SetEnabled(false);
    Step();
    // With the light disabled only the ambient colour is left, and its red part is 0.09.
    EXPECT_NEAR(ps->material->color.x, 0.09f, 1e-4f);
}

}  // namespace
}  // namespace ringline::test
