#include <gtest/gtest.h>

#include "TerrainFixtures.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"

namespace engine::test {
namespace {

const Vec4 BACKGROUND{0, 0, 1, 1};

class TerrainOffscreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(QualitySettings::AUTOMATIC_LEVEL);
        RenderOptions options;
        options.samples = 0;
        if (!render.Init(RenderBackend::Offscreen, 160, 120, options))
            GTEST_SKIP() << "EGL offscreen rendering cannot start on this machine";
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = Camera::MAIN_CAMERA_TAG;
        camera = go->AddComponent<Camera>();
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        camera->backgroundColor = BACKGROUND;
        camera->farClipPlane = 3000;
    }

    // Pixels of the frame that show the background.
    int BackgroundPixels() {
        world.Step(1.0f / 60.0f);
        const std::optional<PixelImage> img = ScreenCapture::Capture();
        EXPECT_TRUE(img.has_value());
        int n = 0;
        for (int y = 0; img && y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const Vec4 c = img->Pixel(x, y);
                n += c.x < 0.02f && c.y < 0.02f && c.z > 0.98f;
            }
        return n;
    }

    World world;
    RenderSystem& render = world.Get<RenderSystem>();
    Camera* camera = nullptr;
};

// Two tiles whose data disagree along their seam by 36 m, seen low across it: any gap between the tiles'
// or the patches' edges lets the background through.
TEST_F(TerrainOffscreenTest, NoBackgroundShowsThroughSeamsBetweenPatchesAndTiles) {
    auto bData = HillData({1000, 0, 0});
    HeightGrid column = bData->GetHeights(0, 0, 1, bData->heightmapResolution());
    for (float& v : column.values) v = std::min(1.0f, v + 0.3f);
    ASSERT_TRUE(bData->SetHeights(0, 0, column));
    Terrain* a = MakeTile("A", {0, 0, 0});
    Terrain* b = MakeTile("B", {1000, 0, 0}, bData);
    a->SetNeighbors(nullptr, nullptr, b, nullptr);
    b->SetNeighbors(a, nullptr, nullptr, nullptr);
    for (Terrain* t : {a, b}) t->heightmapPixelError = 3;
    camera->transform().SetPosition({900, 200, 500});
    camera->transform().LookAt(Vec3(1060, 40, 500));
    EXPECT_EQ(BackgroundPixels(), 0);

    // The same view without links opens the seam (the picture above would show it).
    a->SetNeighbors(nullptr, nullptr, nullptr, nullptr);
    b->SetNeighbors(nullptr, nullptr, nullptr, nullptr);
    EXPECT_GT(BackgroundPixels(), 0);
}

}  // namespace
}  // namespace engine::test
