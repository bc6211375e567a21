#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "TerrainToolsFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "tools/terrain/RaiseTerrain.h"

namespace ringline::test {
namespace {

using engine::Vec3;

constexpr float GROUND = 0.2f;
constexpr float HEIGHT = 100.0f;

class RaiseTerrainTest : public TerrainToolsFixture {
  protected:
    void SetUp() override {
        wasDebugBuild = engine::Application::isDebugBuild;
        // 129 samples and 129 alpha cells over 129 m: sample and cell columns are the truncated metres.
        auto data = FlatData(129, {129, HEIGHT, 129}, GROUND);
        data->SetAlphamapResolution(129);
        std::vector<engine::TerrainLayer> layers;
        for (const char* name : {"grass", "sand", "rock"})
            layers.push_back({name, engine::Texture::Solid(4, 4, {0.5f, 0.5f, 0.5f, 1}), {10, 10}});
        ASSERT_TRUE(data->SetTerrainLayers(layers));
        terrain = Tile("Ground", {0, 0, 0}, data);
        tool = engine::GameObject::Create("Tools")->AddComponent<RaiseTerrain>();
        tool->myTerrain = terrain;
    }
    void TearDown() override { engine::Application::isDebugBuild = wasDebugBuild; }

    engine::TerrainData& data() { return *terrain->terrainData; }
    float At(int x, int z) { return data().GetHeight(x, z); }
    void Fill(float l0, float l1, float l2) {
        const int n = data().alphamapWidth();
        engine::AlphaGrid grid(n, n, 3);
        for (int i = 0; i < n * n; ++i) {
            grid.values[i * 3] = l0;
            grid.values[i * 3 + 1] = l1;
            grid.values[i * 3 + 2] = l2;
        }
        ASSERT_TRUE(data().SetAlphamaps(0, 0, grid));
    }
    // Samples within the square [x0, x1] × [z0, z1] must hold inside(x, z); all others the ground level.
    void ExpectOnlyInside(int x0, int x1, int z0, int z1, const std::function<float(int, int)>& inside) {
        int wrong = 0;
        for (int z = 0; z < data().heightmapHeight(); ++z)
            for (int x = 0; x < data().heightmapWidth(); ++x) {
                const bool in = x >= x0 && x <= x1 && z >= z0 && z <= z1;
                const float want = in ? inside(x, z) : GROUND;
                if (std::fabs(At(x, z) - want) > 1e-5f && wrong++ < 5)
                    ADD_FAILURE() << "sample (" << x << ", " << z << ") is " << At(x, z) << ", not " << want;
            }
        EXPECT_EQ(wrong, 0);
    }

    void EditThenQuit() {
        world.Step(0.02f);  // quitting reaches started behaviours
        ASSERT_TRUE(tool->init());
        tool->raiselowerTerrainArea({60, 90, 60}, 10, 10, 2, 0);
        tool->TextureDeformation({60, 0, 60}, 20, 1);
        ASSERT_FLOAT_EQ(At(60, 60), 0.9f);
        world.Quit();
    }

    engine::Terrain* terrain = nullptr;
    RaiseTerrain* tool = nullptr;
    bool wasDebugBuild = false;
};

TEST_F(RaiseTerrainTest, InitReadsTheSizesOfTheMaps) {
    ASSERT_TRUE(tool->init());
    EXPECT_EQ(tool->xResolution, 129);
    EXPECT_EQ(tool->zResolution, 129);
    EXPECT_EQ(tool->alphaMapWidth, 129);
    EXPECT_EQ(tool->alphaMapHeight, 129);
    EXPECT_EQ(tool->numOfAlphaLayers, 3);
    EXPECT_FLOAT_EQ(tool->stepX, 1.0f);
    EXPECT_FLOAT_EQ(tool->stepZ, 1.0f);
}

TEST_F(RaiseTerrainTest, AnAreaBecomesASteppedMoundAtThePointsHeight) {
    struct Case {
        int smooth;
        int size;  // samples a side: 10 + smooth + 1
        std::vector<float>
            fraction;  // of the point's height, by ring from the outside; the last goes on inwards
    };
    const Case cases[] = {{0, 11, {1.0f}}, {3, 14, {0.25f, 0.75f, 1.0f}}, {1, 12, {0.5f, 1.0f}}};
    ASSERT_TRUE(tool->init());
    for (const Case& c : cases) {
        ASSERT_TRUE(data().SetHeights(0, 0, engine::HeightGrid(129, 129, GROUND)));
        tool->raiselowerTerrainArea({60.5f, 0.7f * HEIGHT, 40.2f}, 10, 10, c.smooth, 0);
        const int x0 = 60 - c.size / 2, z0 = 40 - c.size / 2, last = c.size - 1;
        ExpectOnlyInside(x0, x0 + last, z0, z0 + last, [&](int x, int z) {
            const int i = x - x0, j = z - z0;
            const int ring = std::min({i, j, last - i, last - j});
            return 0.7f * c.fraction[std::min<std::size_t>(ring, c.fraction.size() - 1)];
        });
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RaiseTerrainTest, AnAreaIsClampedToTheFullHeightAndKeptOnTheMap) {
    ASSERT_TRUE(tool->init());
    // Above the terrain's full height, by the low corner: the square moves inside.
    tool->raiselowerTerrainArea({2.5f, 1.5f * HEIGHT, 3.5f}, 10, 10, 0, 0);
    ExpectOnlyInside(0, 10, 0, 10, [](int, int) { return 1.0f; });
    // By the high corner the square is cut at the map's edge.
    ASSERT_TRUE(tool->init());
    tool->raiselowerTerrainArea({126.5f, 1.5f * HEIGHT, 127.9f}, 10, 10, 0, 0);
    EXPECT_FLOAT_EQ(At(121, 122), 1.0f);
    EXPECT_FLOAT_EQ(At(128, 128), 1.0f);
    EXPECT_FLOAT_EQ(At(120, 122), GROUND);
    EXPECT_FLOAT_EQ(At(121, 121), GROUND);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RaiseTerrainTest, ATileAwayFromTheOriginIsEditedUnderThePoint) {
    const Vec3 corner{1000, 50, 2000};
    terrain->transform().SetPosition(corner);
    ASSERT_TRUE(tool->init());
    tool->raiselowerTerrainArea(corner + Vec3{60.5f, 0.7f * HEIGHT, 40.2f}, 10, 10, 0, 0);
    ExpectOnlyInside(55, 65, 35, 45, [](int, int) { return 0.7f; });
    tool->TextureDeformation(corner + Vec3{64.3f, 0, 64.8f}, 20, 2);
    EXPECT_FLOAT_EQ(data().GetAlpha(64, 64, 2), 1.0f);
    tool->initRaising();
    tool->trackRaisingTerrain(corner + Vec3{10.2f, 50.5f, 20.9f}, 1.0f);
    ASSERT_EQ(tool->toSmooth.size(), 1u);
    EXPECT_EQ(tool->toSmooth[0], RaiseSmooth(10, 20, 0.5f));
}

TEST_F(RaiseTerrainTest, APointEditMovesOneSampleWithinNothingAndFullHeight) {
    engine::Application::isDebugBuild = true;
    ASSERT_TRUE(tool->init());
    const Vec3 point{10.5f, 0, 20.7f};
    tool->raiselowerTerrainPoint(point, 0.3f);
    ExpectOnlyInside(10, 10, 20, 20, [](int, int) { return 0.5f; });
    // The working copy follows the sample edited, not its mirror image.
    EXPECT_FLOAT_EQ(tool->heights(20, 10), 0.5f);
    EXPECT_FLOAT_EQ(tool->heights(10, 20), GROUND);
    tool->raiselowerTerrainPoint(point, 0.9f);
    EXPECT_FLOAT_EQ(At(10, 20), 1.0f);
    tool->raiselowerTerrainPoint(point, -5.0f);
    EXPECT_FLOAT_EQ(At(10, 20), 0.0f);
    // The far edge is the last sample.
    tool->raiselowerTerrainPoint({129, 0, 129}, 0.1f);
    EXPECT_FLOAT_EQ(At(128, 128), GROUND + 0.1f);
}

TEST_F(RaiseTerrainTest, ATexturePatchPaintsOneLayerInACircle) {
    ASSERT_TRUE(tool->init());
    Fill(0.5f, 0.5f, 0.0f);
    tool->TextureDeformation({64.3f, 0, 64.8f}, 20, 2);
    // The 20 × 20 block starts at cell (54, 54); its centre cell is (64, 64).
    int painted = 0;
    for (int z = 0; z < 129; ++z)
        for (int x = 0; x < 129; ++x) {
            const bool in =
                x >= 54 && x < 74 && z >= 54 && z < 74 && std::hypot(x - 64.0f, z - 64.0f) < 10.0f;
            painted += in;
            const float sum = data().GetAlpha(x, z, 0) + data().GetAlpha(x, z, 1) + data().GetAlpha(x, z, 2);
            ASSERT_NEAR(sum, 1.0f, 1e-6f) << x << ", " << z;
            ASSERT_FLOAT_EQ(data().GetAlpha(x, z, 2), in ? 1.0f : 0.0f) << x << ", " << z;
        }
    EXPECT_GT(painted, 300);
    EXPECT_FLOAT_EQ(data().GetAlpha(54, 54, 0), 0.5f);
    EXPECT_FLOAT_EQ(data().GetAlpha(73, 73, 1), 0.5f);

    // By the map's corner only the part on the map is painted, still round the point.
    tool->TextureDeformation({3.2f, 0, 3.9f}, 20, 2);
    EXPECT_FLOAT_EQ(data().GetAlpha(0, 0, 2), 1.0f);
    EXPECT_FLOAT_EQ(data().GetAlpha(12, 3, 2), 1.0f);
    EXPECT_FLOAT_EQ(data().GetAlpha(13, 3, 2), 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RaiseTerrainTest, SmoothingStepsAreCollectedThenAppliedThenWritten) {
    ASSERT_TRUE(tool->init());
    tool->initRaising();
    // Halfway from 0.2 towards half a metre below 50.5 m (0.5).
    tool->trackRaisingTerrain({10.2f, 50.5f, 20.9f}, 0.5f);
    tool->trackRaisingTerrain({10.7f, 50.5f, 20.1f}, 0.2f);  // the same sample, lower: kept as it was
    tool->trackRaisingTerrain({11.5f, 30.5f, 20.5f}, 1.0f);
    ASSERT_EQ(tool->toSmooth.size(), 2u);
    EXPECT_EQ(tool->toSmooth[0].x, 10);
    EXPECT_EQ(tool->toSmooth[0].z, 20);
    EXPECT_NEAR(tool->toSmooth[0].y, 0.35f, 1e-5f);
    tool->trackRaisingTerrain({10.2f, 90.5f, 20.9f}, 0.5f);  // higher: replaces it
    EXPECT_NEAR(tool->toSmooth[0].y, 0.55f, 1e-5f);
    EXPECT_NEAR(tool->toSmooth[1].y, 0.3f, 1e-5f);

    tool->applySmooth();
    EXPECT_FLOAT_EQ(At(10, 20), GROUND);  // only the working copy so far
    tool->updateRaising();
    EXPECT_NEAR(At(10, 20), 0.55f, 1e-5f);
    EXPECT_NEAR(At(11, 20), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(At(20, 10), GROUND);

    tool->restoreHeights();
    tool->updateRaising();
    ExpectOnlyInside(0, -1, 0, -1, [](int, int) { return GROUND; });
    tool->initSmooth();
    EXPECT_TRUE(tool->toSmooth.empty());
}

TEST_F(RaiseTerrainTest, EditsAreRefusedWithAnErrorAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* error;
    };
    const Case beforeInit[] = {
        {"area",
         [&] {
             tool->raiselowerTerrainArea({60, 50, 60}, 10, 10, 0, 0);
         },
         "init has not run"},
        {"point",
         [&] {
             tool->raiselowerTerrainPoint({60, 0, 60}, 0.5f);
         },
         "init has not run"},
        {"texture",
         [&] {
             tool->TextureDeformation({60, 0, 60}, 20, 1);
         },
         "init has not run"},
        {"raising", [&] { tool->initRaising(); }, "init has not run"},
    };
    const Case afterInit[] = {
        {"negative extent",
         [&] {
             tool->raiselowerTerrainArea({60, 50, 60}, -1, 10, 0, 0);
         },
         "must not be negative"},
        {"negative smoothing",
         [&] {
             tool->raiselowerTerrainArea({60, 50, 60}, 10, 10, -2, 0);
         },
         "must not be negative"},
        {"area beyond",
         [&] {
             tool->raiselowerTerrainArea({500, 50, 60}, 10, 10, 0, 0);
         },
         "beyond the terrain"},
        {"point beyond",
         [&] {
             tool->raiselowerTerrainPoint({-3, 0, 60}, 0.5f);
         },
         "is not over the terrain"},
        {"point not a number",
         [&] {
             tool->raiselowerTerrainPoint({60, 0, 60}, NAN);
         },
         "not a finite number"},
        {"no such layer",
         [&] {
             tool->TextureDeformation({60, 0, 60}, 20, 3);
         },
         "layer 3 is not one"},
        {"negative crater",
         [&] {
             tool->TextureDeformation({60, 0, 60}, -20, 1);
         },
         "not negative"},
        {"texture beyond",
         [&] {
             tool->TextureDeformation({60, 0, 600}, 20, 1);
         },
         "beyond the terrain"},
        {"track before initRaising",
         [&] {
             tool->trackRaisingTerrain({60, 50, 60}, 0.5f);
         },
         "initRaising has not run"},
        {"write before initRaising", [&] { tool->updateRaising(); }, "initRaising has not run"},
    };
    const auto check = [&](const Case& c) {
        log.Clear();
        c.call();
        EXPECT_TRUE(ErrorHas(c.error)) << c.what;
        ExpectOnlyInside(0, -1, 0, -1, [](int, int) { return GROUND; });
        EXPECT_FLOAT_EQ(data().GetAlpha(60, 60, 0), 1.0f) << c.what;
    };
    for (const Case& c : beforeInit) check(c);
    ASSERT_TRUE(tool->init());
    for (const Case& c : afterInit) check(c);

    // A terrain whose maps changed since init is edited only after init runs again.
    data().SetAlphamapResolution(64);
    check({"stale init", [&] { tool->raiselowerTerrainPoint({60, 0, 60}, 0.5f); }, "init has not run"});
    tool->myTerrain = nullptr;
    log.Clear();
    EXPECT_FALSE(tool->init());
    EXPECT_TRUE(ErrorHas("no terrain"));
}

TEST_F(RaiseTerrainTest, QuittingADebugBuildRestoresTheMapsSavedByInit) {
    engine::Application::isDebugBuild = true;
    EditThenQuit();
    ExpectOnlyInside(0, -1, 0, -1, [](int, int) { return GROUND; });
    EXPECT_FLOAT_EQ(data().GetAlpha(60, 60, 1), 0.0f);
}

TEST_F(RaiseTerrainTest, QuittingAnotherBuildKeepsTheEdits) {
    engine::Application::isDebugBuild = false;
    EditThenQuit();
    EXPECT_TRUE(tool->heightMapBackup.empty());
    EXPECT_FLOAT_EQ(At(60, 60), 0.9f);
    EXPECT_FLOAT_EQ(data().GetAlpha(60, 60, 1), 1.0f);
}

TEST_F(RaiseTerrainTest, TheMouseTestRaisesAndPaintsWhereTheClickMeetsTheGround) {
    engine::GameObject* camObject = engine::GameObject::Create("Main Camera");
    camObject->tag = engine::Camera::MAIN_CAMERA_TAG;
    engine::Camera* camera = camObject->AddComponent<engine::Camera>();
    camObject->transform().SetPosition({64, 150, -20});
    camObject->transform().LookAt(Vec3{64, 20, 64});
    Fill(0, 1, 0);
    // A spike beside the left click's spot, inside the area the click flattens to the ground's height.
    ASSERT_TRUE(data().SetHeights(62, 62, engine::HeightGrid(1, 1, 0.9f)));
    tool->DeformationTextureNum = 2;
    const auto click = [&](Vec3 at, int button) {
        const Vec3 screen = camera->WorldToScreenPoint(at);
        engine::Input::InjectMousePosition({screen.x, screen.y});
        engine::Input::InjectMouseButton(button, true);
        world.Step(0.02f);
        engine::Input::InjectMouseButton(button, false);
        world.Step(0.02f);
    };

    click({60.3f, GROUND * HEIGHT, 60.3f}, 0);
    EXPECT_FLOAT_EQ(At(62, 62), 0.9f) << "edits while the test mode is off";
    EXPECT_FLOAT_EQ(data().GetAlpha(60, 60, 1), 1.0f);

    tool->TestWithMouse = true;
    click({60.3f, GROUND * HEIGHT, 60.3f}, 0);
    EXPECT_NEAR(At(62, 62), GROUND, 1e-4f);
    EXPECT_FLOAT_EQ(data().GetAlpha(60, 60, 2), 1.0f);
    EXPECT_FLOAT_EQ(data().GetAlpha(60, 60, 1), 0.0f);
    click({30.3f, GROUND * HEIGHT, 90.3f}, 1);
    EXPECT_FLOAT_EQ(data().GetAlpha(30, 90, 0), 1.0f);
    EXPECT_FLOAT_EQ(data().GetAlpha(30, 90, 1), 0.0f);
    EXPECT_FLOAT_EQ(data().GetAlpha(60, 60, 2), 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ringline::test
