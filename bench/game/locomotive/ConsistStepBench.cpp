// Cost of one physics step with the longest consist template driven at speed on the test loop: its
// drive, wagons, guides, couplings and wheel contacts (the goal is 0.1 ms a step).
#include <benchmark/benchmark.h>

#include "content/consists/ConsistDesign.h"
#include "content/consists/ConsistPlacement.h"
#include "content/consists/ConsistTemplates.h"
#include "content/track/TestLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/RailGuide.h"
#include "engine/physics/RigidBody.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Slider.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"

namespace {

using namespace engine;

constexpr float STEP = 0.02f;

const content::ConsistDesign& Longest() {
    const content::ConsistDesign* longest = &content::ConsistDesign::All().front();
    for (const auto& d : content::ConsistDesign::All())
        if (d.vehicles.size() > longest->vehicles.size()) longest = &d;
    return *longest;
}

struct Scene {
    World world;
    std::shared_ptr<content::TrackSpline> loop = content::TestLoop::MakeSpline();
    GameObject* convoy = nullptr;
    ringline::TrainEngine* loco = nullptr;

    explicit Scene(const content::ConsistDesign& d) {
        content::TestLoop::Build(loop);
        content::ConsistTemplates::Register();
        ringline::MainMenuController::gameStatus = ringline::GameStatus::game_play;
        convoy = Object::Instantiate(*Resources::LoadTemplate(content::ConsistTemplates::PathOf(d.name)), Vec3(0),
                                     Math::Identity());
        content::ConsistPlacement::PlaceOnTrack(*convoy, *loop, content::TestLoop::ClimbTo() + 60);
        world.Step(STEP);
        loco = convoy->transform().GetChild(0)->gameObject().GetComponent<ringline::TrainEngine>();
        loco->OnButtonSafeBrakeClick();
        loco->sliderThrottle->SetValue(1);
        // Up to running speed before measuring.
        world.RunFrames(1500, STEP);
    }
    bool guided() const {
        for (Transform* v : convoy->transform().Children())
            if (!v->gameObject().GetComponent<RailGuide>()->isGuided()) return false;
        return true;
    }
};

void ConsistStep(benchmark::State& state) {
    const content::ConsistDesign& d = Longest();
    Scene scene(d);
    for (auto _ : state) scene.world.Step(STEP);
    state.counters["vehicles"] = static_cast<double>(d.vehicles.size());
    state.counters["km/h"] = glm::length(scene.loco->currentRigidbody->velocity()) * 3.6;
    state.counters["guided"] = scene.guided() ? 1 : 0;
}

}  // namespace

BENCHMARK(ConsistStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
