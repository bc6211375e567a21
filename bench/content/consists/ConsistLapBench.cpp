// A whole lap of the ring line, headless, for each consist at full throttle from a standstill: simulated
// time over wall time, and beside it in the same run what the game's frame costs above the bare
// physics step (goal: under 20 %) and the physics step itself (goal for the longest: 0.1 ms).
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/consists/ConsistDesign.h"
#include "content/consists/ConsistPlacement.h"
#include "content/consists/ConsistTemplates.h"
#include "content/world/RailwayWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RailGuide.h"
#include "engine/physics/RigidBody.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Slider.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float STEP = 0.02f;
constexpr float START = 40.0f;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Odd steps run the whole frame (behaviours, the game's components, physics); even steps run only the
// physics step on the same world, so both are measured on the same train at the same place.
void ConsistLap(benchmark::State& state) {
    const content::ConsistDesign& d = content::ConsistDesign::All()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(d.name);
    for (auto _ : state) {
        World world;
        world.Get<InputSystem>();
        content::ConsistTemplates::Register();
        ringline::MainMenuController::gameStatus = ringline::GameStatus::game_play;
        const content::RailwayWorld::Handles h = content::RailwayWorld::Build();
        GameObject* convoy = Object::Instantiate(*Resources::LoadTemplate(content::ConsistTemplates::PathOf(d.name)),
                                                 Vec3(0), Math::Identity());
        content::ConsistPlacement::PlaceOnTrack(*convoy, *h.line, START);
        world.Step(STEP);
        auto* loco = convoy->transform().GetChild(0)->gameObject().GetComponent<ringline::TrainEngine>();
        auto* guide = loco->gameObject().GetComponent<RailGuide>();
        if (loco->safeBrakeIsOn) loco->OnButtonSafeBrakeClick();
        loco->sliderThrottle->SetValue(1);
        PhysicsWorld& physics = world.Get<PhysicsWorld>();

        const float length = h.line->Length();
        double frameWall = 0, physicsWall = 0;
        int frames = 0, physicsSteps = 0;
        float travelled = 0, last = guide->DistanceAlong(0);
        bool guided = true;
        while (travelled < length && frames < 200000) {
            auto t0 = Clock::now();
            world.Step(STEP);
            frameWall += Seconds(t0);
            ++frames;
            t0 = Clock::now();
            physics.FixedStep(STEP);
            physicsWall += Seconds(t0);
            ++physicsSteps;
            float step = guide->DistanceAlong(0) - last;
            if (step < -0.5f * length) step += length;
            travelled += step;
            last = guide->DistanceAlong(0);
            for (Transform* v : convoy->transform().Children())
                if (!v->gameObject().GetComponent<RailGuide>()->isGuided()) guided = false;
            if (!guided) break;
        }
        const double frameMean = frameWall / frames, physicsMean = physicsWall / physicsSteps;
        state.SetIterationTime(frameWall + physicsWall);
        state.counters["vehicles"] = static_cast<double>(d.vehicles.size());
        state.counters["lap_sim_s"] = 2.0 * frames * STEP;
        state.counters["sim/wall"] = 2.0 * frames * STEP / (frameWall + physicsWall);
        state.counters["game_sim/wall"] = STEP / frameMean;
        state.counters["frame_us"] = frameMean * 1e6;
        state.counters["physics_us"] = physicsMean * 1e6;
        state.counters["game_overhead_%"] = 100.0 * (frameMean - physicsMean) / physicsMean;
        state.counters["guided"] = guided ? 1 : 0;
        ringline::MainMenuController::gameStatus = ringline::GameStatus::main_menu;
    }
}

}  // namespace

BENCHMARK(ConsistLap)->DenseRange(0, 9)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
