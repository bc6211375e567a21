// Terrain costs over four linked 1 km tiles with trees: triangles in view from the ground and from high
// up (after frustum culling, as the renderer sees them), the per-frame level-of-detail and tree update,
// a 64 x 64 height edit (meshes and collider), and whole offscreen frames, which also write
// terrain_ground.png and terrain_high.png to the working folder to look at.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "TerrainBenchScene.h"
#include "bench/support/OffscreenBench.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/GlApi.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/terrain/TerrainSystem.h"

namespace {

using namespace engine;

struct ViewCounts {
    long long terrain = 0;
    long long trees = 0;
    long long billboards = 0;
    int drawGroups = 0;
};

// What the renderer would draw for the main camera: culled by the frustum, grouped for instancing.
ViewCounts Visible(const std::vector<Terrain*>& tiles, const Camera& cam) {
    std::vector<MeshRenderer*> live;
    for (Terrain* t : tiles)
        for (MeshRenderer* r : t->gameObject().GetComponentsInChildren<MeshRenderer>())
            if (r->enabled() && r->mesh) live.push_back(r);
    RenderQueue queue;
    const Mat4 vp = cam.projectionMatrix(16.0f / 9.0f) * cam.worldToCameraMatrix();
    queue.Build(live, vp, cam.transform().position(), cam.cullingMask, true);
    ViewCounts out;
    auto count = [&](const std::vector<RenderQueue::Batch>& batches) {
        for (const auto& b : batches) {
            const long long tris = static_cast<long long>(b.mesh->triangleCount()) * b.instanceCount;
            const std::string& name = b.renderer->gameObject().name;
            if (name == "Tree") out.trees += tris;
            else if (name.rfind("Tree billboards", 0) == 0) out.billboards += tris;
            else out.terrain += tris;
            ++out.drawGroups;
        }
    };
    count(queue.opaque());
    count(queue.transparent());
    return out;
}

void Report(benchmark::State& state, const std::vector<Terrain*>& tiles, const Camera& cam) {
    const ViewCounts v = Visible(tiles, cam);
    int nearTrees = 0, billboards = 0;
    for (Terrain* t : tiles) {
        nearTrees += t->trees().meshTreeCount();
        billboards += t->trees().billboardCount();
    }
    state.counters["tris_visible"] = static_cast<double>(v.terrain + v.trees + v.billboards);
    state.counters["tris_terrain"] = static_cast<double>(v.terrain);
    state.counters["tris_tree_meshes"] = static_cast<double>(v.trees);
    state.counters["tris_billboards"] = static_cast<double>(v.billboards);
    state.counters["draw_groups"] = v.drawGroups;
    state.counters["mesh_trees"] = nearTrees;
    state.counters["billboard_trees"] = billboards;
}

void Place(Camera& cam, const std::vector<Terrain*>& tiles, int view) {
    if (view == 0) bench::GroundView(cam, *tiles[3]);
    else bench::HighView(cam);
    cam.farClipPlane = view == 0 ? 1000.0f : 2000.0f;
}

// arg: view (0 ground level, 1 high up). Timed: the level-of-detail and tree update while the camera
// drifts 1 m a frame, as a driving view does.
void BM_TerrainLodUpdate(benchmark::State& state) {
    World world;
    const auto tiles = bench::BuildTiles();
    Camera* cam = bench::MainCamera();
    Place(*cam, tiles, static_cast<int>(state.range(0)));
    auto& system = world.Get<TerrainSystem>();
    system.UpdateFor(*cam);
    Report(state, tiles, *cam);
    const Vec3 start = cam->transform().position();
    int frame = 0;
    for (auto _ : state) {
        cam->transform().SetPosition(start + Vec3(0.7f, 0, 0.7f) * static_cast<float>(frame++ % 400));
        system.UpdateFor(*cam);
    }
}
BENCHMARK(BM_TerrainLodUpdate)->ArgName("high")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A 64 x 64 block written with SetHeights: patch meshes, errors, trees and the height-field collider.
void BM_TerrainHeightEdit64(benchmark::State& state) {
    World world;
    const auto tiles = bench::BuildTiles(static_cast<int>(state.range(0)), 3000);
    Camera* cam = bench::MainCamera();
    Place(*cam, tiles, 0);
    world.Get<TerrainSystem>().UpdateFor(*cam);
    TerrainData& data = *tiles[0]->terrainData;
    HeightGrid block = data.GetHeights(100, 100, 64, 64);
    // The colliders' first shapes are built here, not in the timed edits.
    benchmark::DoNotOptimize(Physics::Raycast({150, 1000, 150}, {0, -1, 0}));
    int i = 0;
    for (auto _ : state) {
        for (float& v : block.values) v = (i & 1) ? v + 0.01f : v - 0.01f;
        data.SetHeights(100, 100, block);
        // A ray at the edit makes the physics world rebuild the height field, as the next step would.
        benchmark::DoNotOptimize(Physics::Raycast({150, 1000, 150}, {0, -1, 0}));
        ++i;
    }
}
BENCHMARK(BM_TerrainHeightEdit64)->ArgName("resolution")->Arg(257)->Arg(513)->Unit(benchmark::kMillisecond);

// The same 64 x 64 change written back as the whole 513 x 513 map, as a tool that keeps a copy of the
// map does.
void BM_TerrainWholeMapWrite(benchmark::State& state) {
    World world;
    const auto tiles = bench::BuildTiles(513, 3000);
    Camera* cam = bench::MainCamera();
    Place(*cam, tiles, 0);
    world.Get<TerrainSystem>().UpdateFor(*cam);
    TerrainData& data = *tiles[0]->terrainData;
    HeightGrid map = data.GetHeights(0, 0, 513, 513);
    benchmark::DoNotOptimize(Physics::Raycast({150, 1000, 150}, {0, -1, 0}));
    int i = 0;
    for (auto _ : state) {
        for (int r = 100; r < 164; ++r)
            for (int c = 100; c < 164; ++c) map(r, c) += (i & 1) ? 0.01f : -0.01f;
        data.SetHeights(0, 0, map);
        benchmark::DoNotOptimize(Physics::Raycast({150, 1000, 150}, {0, -1, 0}));
        ++i;
    }
}
BENCHMARK(BM_TerrainWholeMapWrite)->Unit(benchmark::kMillisecond);

// Whole offscreen frames at 1280 x 720; the first frame of each view is saved as a PNG.
void BM_TerrainFrame(benchmark::State& state) {
    World world;
    engine::RenderSystem* renderer = bench::StartOffscreen(state, world);
    if (!renderer) return;
    auto& rs = *renderer;
    const auto tiles = bench::BuildTiles();
    Camera* cam = bench::MainCamera();
    const int view = static_cast<int>(state.range(0));
    Place(*cam, tiles, view);
    world.RunFrames(3, 1.0f / 60.0f);
    ScreenCapture::Save(view == 0 ? "terrain_ground.png" : "terrain_high.png");
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        glFinish();
    }
    bench::CountDrawn(state, rs);
    state.SetLabel(rs.rendererName() + ", " + bench::ThreadsLabel());
}
BENCHMARK(BM_TerrainFrame)->ArgName("high")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
