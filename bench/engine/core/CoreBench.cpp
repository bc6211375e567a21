#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

class Busy : public Behaviour {
    RINGLINE_COMPONENT(Busy)
public:
    float acc = 0;
    void FixedUpdate() override { acc += Time::deltaTime; }
    void Update() override { acc += 1.0f; }
    void LateUpdate() override { acc -= 0.5f; }
    void Tick() { acc += 2.0f; }
    RINGLINE_OPERATIONS(Busy, RINGLINE_OP(Busy, Tick))
};

// 2,000 objects in small trees, 500 of them with a behaviour; one frame with one fixed step.
void BM_FrameOverhead2000Objects500Behaviours(benchmark::State& state) {
    World world;
    for (int i = 0; i < 200; ++i) {
        GameObject* root = GameObject::Create("Root" + std::to_string(i));
        for (int j = 0; j < 9; ++j) {
            GameObject* c = GameObject::Create("Child", root);
            if (j < 2) c->AddComponent<Busy>();
        }
        if (i % 2 == 0) root->AddComponent<Busy>();
    }
    world.Step(0.02f);
    for (auto _ : state) world.Step(0.02f);
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_FrameOverhead2000Objects500Behaviours)->Unit(benchmark::kMicrosecond);

class UpdateOnly : public Behaviour {
    RINGLINE_COMPONENT(UpdateOnly)
public:
    float acc = 0;
    void Update() override { acc += 1.0f; }
};

// As above, but as most game behaviours are: an Update and no fixed or late step.
void BM_FrameOverhead2000Objects500UpdateOnly(benchmark::State& state) {
    World world;
    for (int i = 0; i < 200; ++i) {
        GameObject* root = GameObject::Create("Root" + std::to_string(i));
        for (int j = 0; j < 9; ++j) {
            GameObject* c = GameObject::Create("Child", root);
            if (j < 2) c->AddComponent<UpdateOnly>();
        }
        if (i % 2 == 0) root->AddComponent<UpdateOnly>();
    }
    world.Step(0.02f);
    for (auto _ : state) world.Step(0.02f);
}
BENCHMARK(BM_FrameOverhead2000Objects500UpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_FindByNameAmong10000(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        GameObject* root = GameObject::Create("Root" + std::to_string(i));
        for (int j = 0; j < 9; ++j) GameObject::Create("Node" + std::to_string(j), root);
    }
    GameObject::Create("Target");  // the last one in hierarchy order: the worst case
    for (auto _ : state) benchmark::DoNotOptimize(GameObject::Find("Target"));
}
BENCHMARK(BM_FindByNameAmong10000)->Unit(benchmark::kMicrosecond);

// A frame with 1,000 scheduled operations pending, none of them due.
void BM_Frame1000PendingInvokes(benchmark::State& state) {
    World world;
    std::vector<Busy*> owners;
    for (int i = 0; i < 100; ++i) owners.push_back(GameObject::Create("O")->AddComponent<Busy>());
    for (int i = 0; i < 1000; ++i) owners[i % 100]->Invoke("Tick", 1e6f + i);
    world.Step(0.02f);
    for (auto _ : state) world.Step(0.02f);
}
BENCHMARK(BM_Frame1000PendingInvokes)->Unit(benchmark::kMicrosecond);

// 1,000 repeating operations, 50 due each frame.
void BM_Frame1000RepeatingInvokesFiring(benchmark::State& state) {
    World world;
    std::vector<Busy*> owners;
    for (int i = 0; i < 100; ++i) owners.push_back(GameObject::Create("O")->AddComponent<Busy>());
    for (int i = 0; i < 1000; ++i) owners[i % 100]->InvokeRepeating("Tick", 0.02f * (i % 20), 0.4f);
    world.Step(0.02f);
    for (auto _ : state) world.Step(0.02f);
}
BENCHMARK(BM_Frame1000RepeatingInvokesFiring)->Unit(benchmark::kMicrosecond);

}  // namespace
