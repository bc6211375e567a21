// The EngineDemo scene builds and draws offscreen: a frame with sky, ground and the overlay, the map
// camera's texture showing the valley, the sun's shadow pass with casters, the steam rising and the
// windmill's rotor turning; the view variable picks viewpoints and refuses what is not one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>

#include "content/enginedemo/EngineDemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/gl/UiRenderHook.h"

namespace content::test {
namespace {

using namespace engine;

class EngineDemoSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv(EngineDemoViews::VIEW_VARIABLE);
        Screen::width = 640;
        Screen::height = 360;
        QualitySettings::SetQualityLevel(4, true);
        RenderOptions options;
        options.samples = 0;
        if (!render.Init(RenderBackend::Offscreen, 640, 360, options))
            GTEST_SKIP() << "EGL offscreen rendering cannot start on this machine";
        ASSERT_TRUE(UiRenderHook::Install());
    }
    void TearDown() override {
        unsetenv(EngineDemoViews::VIEW_VARIABLE);
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(QualitySettings::FALLBACK_LEVEL, true);
    }
    // Distinct colours after quantising to 32 levels a channel, over a grid of samples.
    static int Colours(const PixelImage& img) {
        std::set<int> seen;
        for (int y = 0; y < img.height; y += 6)
            for (int x = 0; x < img.width; x += 6) {
                const Vec4 c = img.Pixel(x, y);
                seen.insert(static_cast<int>(c.x * 31) * 1024 + static_cast<int>(c.y * 31) * 32 + static_cast<int>(c.z * 31));
            }
        return static_cast<int>(seen.size());
    }

    World world;
    RenderSystem& render = world.Get<RenderSystem>();
};

TEST_F(EngineDemoSceneTest, DrawsTheValleyWithMapShadowsSteamAndTurningWindmill) {
    const EngineDemoScene::Handles h = EngineDemoScene::Build();
    ASSERT_EQ(h.tiles.size(), 4u);
    ASSERT_NE(h.windmill, nullptr);
    ASSERT_NE(h.steam, nullptr);
    EXPECT_EQ(h.spots.size(), 2u);
    // The first frame draws every caster into the sun's map; later frames redraw only what moves.
    world.RunFrames(1, 1.0f / 30);
    const int firstFrameCasters = render.stats().shadowCasters;
    world.RunFrames(1, 1.0f / 30);
    Transform* rotor = h.windmill->transform().Find("Rotor");
    ASSERT_NE(rotor, nullptr);
    const Quat before = rotor->localRotation();
    world.RunFrames(30, 1.0f / 30);

    const std::optional<PixelImage> shot = ScreenCapture::Capture();
    ASSERT_TRUE(shot.has_value());
    EXPECT_GT(Colours(*shot), 60);
    // Sky above, ground below: the top and bottom rows differ clearly.
    const Vec4 top = shot->Pixel(40, 8), bottom = shot->Pixel(40, shot->height - 60);
    EXPECT_GT(top.z, bottom.z + 0.1f);

    PixelImage map;
    ASSERT_TRUE(render.ReadTexture(h.map, map));
    EXPECT_EQ(map.width, EngineDemoScene::MAP_PIXELS);
    EXPECT_GT(Colours(map), 20);
    // The middle of the map is ground, not the camera's clear colour.
    const Vec4 centre = map.Center(), clear = h.mapCamera->backgroundColor;
    EXPECT_GT(glm::length(Vec3(centre) - Vec3(clear)), 0.15f);

    EXPECT_GE(render.stats().cameras, 2);
    EXPECT_GE(render.stats().shadowMaps, 1);
    EXPECT_GT(firstFrameCasters, 10);
    EXPECT_GE(render.stats().shadowCasters, 1);
    EXPECT_GT(h.steam->particleCount(), 5);
    float rise = 0;
    for (const auto& p : h.steam->particles()) rise = std::max(rise, p.position.y - h.steam->transform().position().y);
    EXPECT_GT(rise, 1.0f);
    EXPECT_LT(glm::abs(glm::dot(before, rotor->localRotation())), 0.999f);
}

TEST_F(EngineDemoSceneTest, ViewVariablePicksTheViewpointAndRefusesOthers) {
    struct Case {
        const char* value;
        int view;
    };
    for (const Case c : {Case{"2", 2}, Case{"5", 5}, Case{"9", 0}, Case{"-1", 0}, Case{"two", 0}, Case{"", 0}}) {
        setenv(EngineDemoViews::VIEW_VARIABLE, c.value, 1);
        EXPECT_EQ(EngineDemoViews::RequestedView(6), c.view) << c.value;
    }
    setenv(EngineDemoViews::VIEW_VARIABLE, "2", 1);
    const EngineDemoScene::Handles h = EngineDemoScene::Build();
    world.RunFrames(1, 1.0f / 30);
    EXPECT_EQ(h.views->current(), 2);
    EXPECT_LT(glm::distance(h.camera->transform().position(), h.views->views[2].eye), 0.01f);
}

}  // namespace
}  // namespace content::test
