// Cost of the physics step for trains on the test loop, and the wall time of a simulated lap.
#include <benchmark/benchmark.h>

#include <cmath>

#include "content/track/TestConsist.h"
#include "content/track/TestLoop.h"
#include "engine/core/World.h"

namespace {

using namespace engine;
using content::TestConsist;
using content::TestLoop;
using content::VehicleDesign;

constexpr float STEP = 0.02f;
constexpr float SPEED = 80 / 3.6f;

class Cruise final : public Behaviour {
    RINGLINE_COMPONENT(Cruise)
  public:
    TestConsist* consist = nullptr;
    void FixedUpdate() override {
        const float error =
            SPEED - glm::dot(consist->lead().velocity(), consist->lead().rotation() * Math::Forward());
        consist->SetMotorTorque(Math::Clamp(error * 20000, 0, 8000));
        consist->SetBrakeTorque(Math::Clamp(-error * 20000, 0, 6000));
    }
};

// A train at speed on the loop, with a driver holding 80 km/h.
struct Scene {
    World world;
    std::shared_ptr<content::TrackSpline> loop = TestLoop::MakeSpline();
    TestConsist train;

    explicit Scene(bool tenCars) {
        TestLoop::Build(loop);
        const VehicleDesign car = tenCars ? VehicleDesign::BenchVehicle() : VehicleDesign::Wagon();
        train = tenCars ? TestConsist::Build(*loop, 200, car, car, 9) : TestConsist::Rig(*loop, 200);
        world.Step(STEP);
        train.SetSpeed(*loop, SPEED);
        train.vehicles[0]->AddComponent<Cruise>()->consist = &train;
        world.RunFrames(50, STEP);
    }
};

void Step(benchmark::State& state, bool tenCars) {
    Scene scene(tenCars);
    for (auto _ : state) scene.world.Step(STEP);
    state.counters["vehicles"] = static_cast<double>(scene.train.bodies.size());
    state.counters["guided"] = scene.train.AllGuided() ? 1 : 0;
    state.counters["faster_than_real_time"] =
        benchmark::Counter(STEP * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One lap at 80 km/h, with how well the guides kept the train on the spline.
void Lap(benchmark::State& state, bool tenCars) {
    double steps = 0, worstOffset = 0, worstJitter = 0, speedError = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scene scene(tenCars);
        RailGuide& guide = *scene.train.guides[0];
        std::vector<float> lastOffset(2 * scene.train.guides.size(), 0);
        float previous = guide.DistanceAlong(0);
        double travelled = 0, integrated = 0;
        state.ResumeTiming();
        steps = 0;
        while (travelled < scene.loop->Length()) {
            scene.world.Step(STEP);
            ++steps;
            float delta = guide.DistanceAlong(0) - previous;
            if (delta < -0.5f * scene.loop->Length()) delta += scene.loop->Length();
            previous = guide.DistanceAlong(0);
            travelled += delta;
            integrated += glm::length(scene.train.lead().velocity()) * STEP;
            for (std::size_t g = 0; g < scene.train.guides.size(); ++g)
                for (std::size_t b = 0; b < 2; ++b) {
                    const float offset = scene.train.guides[g]->LateralOffset(b);
                    worstOffset = std::max(worstOffset, static_cast<double>(std::fabs(offset)));
                    worstJitter =
                        std::max(worstJitter, static_cast<double>(std::fabs(offset - lastOffset[2 * g + b])));
                    lastOffset[2 * g + b] = offset;
                }
        }
        speedError = (integrated - travelled) / travelled;
    }
    state.counters["steps"] = steps;
    state.counters["simulated_s"] = steps * STEP;
    state.counters["max_offset_mm"] = worstOffset * 1000;
    state.counters["max_jitter_mm"] = worstJitter * 1000;
    state.counters["speed_vs_distance_pct"] = speedError * 100;
}

void BM_StepTenCars(benchmark::State& state) {
    Step(state, true);
}
void BM_StepTestRig(benchmark::State& state) {
    Step(state, false);
}
void BM_LapTenCars(benchmark::State& state) {
    Lap(state, true);
}
void BM_LapTestRig(benchmark::State& state) {
    Lap(state, false);
}

BENCHMARK(BM_StepTenCars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepTestRig)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LapTenCars)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LapTestRig)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
