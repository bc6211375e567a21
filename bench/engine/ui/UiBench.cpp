#include <benchmark/benchmark.h>

#include "content/uidemo/UiDemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

// A HUD-sized screen: panels of rows with an icon and a label each, in layout groups.
GameObject* BuildPanels(int rows) {
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    for (int p = 0; p < 4; ++p) {
        RectTransform* panel =
            UiFactory::CreateRect("Panel", canvas, {0.5f, 0.5f}, {-450.0f + 300 * p, 0}, {280, 680});
        panel->gameObject().AddComponent<Image>()->sprite = UiSprites::RoundedRect(10, {0.1f, 0.1f, 0.1f, 1});
        auto* column = panel->gameObject().AddComponent<VerticalLayoutGroup>();
        column->childForceExpandHeight = false;
        for (int r = 0; r < rows / 4; ++r) {
            Image* icon = UiFactory::CreateImage("Icon", &panel->gameObject(),
                                                 UiSprites::Icon(UiIcon::Bell, 24, {1, 1, 1, 1}));
            UiFactory::CreateText("Label", &icon->gameObject(), "Row " + std::to_string(r), 16);
        }
    }
    return canvas;
}

void BM_LayoutAndBatchDemoScene(benchmark::State& state) {
    Screen::width = 1280;
    Screen::height = 720;
    World world;
    content::UiDemoScene::Build();
    world.Step(1.0f / 60);
    UiSystem& ui = UiSystem::Current();
    for (auto _ : state) benchmark::DoNotOptimize(ui.BuildDrawList().indices.size());
    state.counters["commands"] = static_cast<double>(ui.drawList().commands.size());
    state.counters["triangles"] = static_cast<double>(ui.drawList().indices.size() / 3);
}
BENCHMARK(BM_LayoutAndBatchDemoScene)->Unit(benchmark::kMicrosecond);

void BM_LayoutOnly(benchmark::State& state) {
    Screen::width = 1280;
    Screen::height = 720;
    World world;
    BuildPanels(static_cast<int>(state.range(0)));
    world.Step(1.0f / 60);
    UiSystem& ui = UiSystem::Current();
    for (auto _ : state) ui.UpdateLayout();
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_LayoutOnly)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndBatchPanels(benchmark::State& state) {
    Screen::width = 1280;
    Screen::height = 720;
    World world;
    BuildPanels(static_cast<int>(state.range(0)));
    world.Step(1.0f / 60);
    UiSystem& ui = UiSystem::Current();
    for (auto _ : state) benchmark::DoNotOptimize(ui.BuildDrawList().indices.size());
    state.counters["commands"] = static_cast<double>(ui.drawList().commands.size());
}
BENCHMARK(BM_LayoutAndBatchPanels)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_RaycastPanels(benchmark::State& state) {
    Screen::width = 1280;
    Screen::height = 720;
    World world;
    BuildPanels(400);
    world.Step(1.0f / 60);
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UiRaycaster::RaycastTop({x, 360}));
        x = x > 1270 ? 0 : x + 7;
    }
}
BENCHMARK(BM_RaycastPanels)->Unit(benchmark::kMicrosecond);

}  // namespace
