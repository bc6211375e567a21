// The sun's shadow map: a box over a plane throws its shadow where the geometry says, per-renderer casting
// and receiving switch it, a cut-out caster's holes let light through, and a quality with shadow distance 0
// (or a handheld at a level without handheld shadows) draws no shadow map at all.
#include "OffscreenScene.h"
#include "engine/platform/Application.h"
#include "engine/render/Light.h"

namespace engine::test {
namespace {

class ShadowTest : public OffscreenScene {
  protected:
    void SetUp() override {
        OffscreenScene::SetUp();
        if (IsSkipped()) return;
        RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
        camera->transform().SetPosition({0, 9, -9});
        camera->transform().LookAt(Vec3{0, 0, 0});
        camera->farClipPlane = 40.0f;  // the map covers the view up to here (less at lower qualities)
        GameObject* ground = GameObject::Create("Ground");
        plane = ground->AddComponent<MeshRenderer>(MeshFactory::Plane({20, 20}), Material::Create());
        GameObject* s = GameObject::Create("Sun");
        s->transform().SetRotation(Math::Euler(90, 0, 0));  // straight down
        sun = s->AddComponent<Light>(Light::Type::Directional);
        sun->intensity = 0.8f;
        sun->shadows = true;
        box = Box({0, 1.5f, 0}, Material::Create(), 2.0f);
    }
    // Brightness of the ground at a world point in the last frame.
    float GroundAt(const PixelImage& img, Vec3 world) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return img.Pixel(static_cast<int>(s.x), SIZE - 1 - static_cast<int>(s.y)).x;
    }

    MeshRenderer* plane = nullptr;
    MeshRenderer* box = nullptr;
    Light* sun = nullptr;
};

constexpr float LIT = 1.0f;       // ambient 0.2 + sun 0.8
constexpr float SHADOWED = 0.2f;  // ambient only

TEST_F(ShadowTest, BoxShadowLandsUnderItAndNowhereElse) {
    ASSERT_LT(sun->transform().forward().y, -0.99f);
    const PixelImage img = Frame();
    EXPECT_EQ(render.stats().shadowMaps, 1);
    // The box covers x and z in -1..1; its shadow falls straight down. Beside it the ground is lit all the
    // way to the shadow's edge (no peter-panning gap) and the lit ground has no acne.
    EXPECT_NEAR(GroundAt(img, {0, 0, -0.7f}), SHADOWED, 0.04f);
    EXPECT_NEAR(GroundAt(img, {-0.6f, 0, -0.6f}), SHADOWED, 0.04f);
    for (Vec3 p : {Vec3{2.5f, 0, 0}, Vec3{-2.5f, 0, -1}, Vec3{0, 0, -1.4f}, Vec3{3, 0, -4}, Vec3{-4, 0, 2}})
        EXPECT_NEAR(GroundAt(img, p), LIT, 0.04f) << p.x << ", " << p.z;
    // The top of the box is lit, not shadowed by itself.
    EXPECT_NEAR(GroundAt(img, {0, 2.5f, 0}), LIT, 0.04f);
}

TEST_F(ShadowTest, SlantedSunShadowFollowsTheLightWithoutAcne) {
    // Shining towards the camera, so the shadow lies in front of the box.
    sun->transform().SetRotation(Math::Euler(55, 205, 0));
    const Vec3 d = sun->transform().forward();
    // Where the sun's ray through the box's centre meets the ground, and the ground on the sunny side.
    const Vec3 centre{0, 1.5f, 0};
    const Vec3 shadow = centre + d * (centre.y / -d.y);
    const float lightOnGround = 0.8f * -d.y;
    const PixelImage img = Frame();
    EXPECT_NEAR(GroundAt(img, shadow), SHADOWED, 0.04f);
    for (Vec3 p : {Vec3{2.5f, 0, -1}, Vec3{-4, 0, 0}, Vec3{3, 0, -4}, Vec3{-3, 0, -4}})
        EXPECT_NEAR(GroundAt(img, p), 0.2f + lightOnGround, 0.04f) << p.x << ", " << p.z;
}

TEST_F(ShadowTest, CastingAndReceivingArePerRendererAndTheSunCanTurnThemOff) {
    const Vec3 under{0, 0, -0.7f};
    struct Case {
        bool casts, receives, sunShadows;
        float expected;
    };
    const Case cases[] = {{true, true, true, SHADOWED},
                          {false, true, true, LIT},
                          {true, false, true, LIT},
                          {true, true, false, LIT}};
    for (const Case& c : cases) {
        box->castShadows = c.casts;
        plane->receiveShadows = c.receives;
        sun->shadows = c.sunShadows;
        EXPECT_NEAR(GroundAt(Frame(), under), c.expected, 0.04f)
            << "casts " << c.casts << ", receives " << c.receives << ", sun " << c.sunShadows;
    }
    sun->shadows = false;
    Frame();
    EXPECT_EQ(render.stats().shadowMaps, 0);
}

TEST_F(ShadowTest, StillCastersAreDrawnOnceAndMovingOnesEveryFrame) {
    ASSERT_NEAR(GroundAt(Frame(), {0, 0, -0.7f}), SHADOWED, 0.04f);
    EXPECT_GT(render.stats().shadowDrawCalls, 0);
    // Nothing moved: the map is kept and still shadows.
    EXPECT_NEAR(GroundAt(Frame(), {0, 0, -0.7f}), SHADOWED, 0.04f);
    EXPECT_EQ(render.stats().shadowMaps, 1);
    EXPECT_EQ(render.stats().shadowDrawCalls, 0);
    // A moving box is drawn every frame over the still map, and its shadow follows it.
    for (int i = 1; i <= 3; ++i) {
        box->transform().SetPosition({i * 0.5f, 1.5f, 0});
        const PixelImage img = Frame();
        EXPECT_EQ(render.stats().shadowCasters, i == 1 ? 2 : 1) << "frame " << i;
        EXPECT_NEAR(GroundAt(img, {i * 0.5f + 0.6f, 0, -0.6f}), SHADOWED, 0.04f) << "frame " << i;
        EXPECT_NEAR(GroundAt(img, {i * 0.5f - 1.5f, 0, -0.6f}), LIT, 0.04f) << "frame " << i;
    }
    // Once it has stood still long enough it joins the still map again.
    world.RunFrames(static_cast<int>(MeshRenderer::STILL_FRAMES) + 2, 1.0f / 60.0f);
    const PixelImage img = Frame();
    EXPECT_EQ(render.stats().shadowDrawCalls, 0);
    EXPECT_NEAR(GroundAt(img, {2.1f, 0, -0.6f}), SHADOWED, 0.04f);
    // The sun turning redraws the map.
    sun->transform().SetRotation(Math::Euler(80, 0, 0));
    Frame();
    EXPECT_GT(render.stats().shadowDrawCalls, 0);
}

TEST_F(ShadowTest, AGlidingCameraKeepsTheStillMapUntilTheFitSteps) {
    // A slanted sun, so the glide has a part along the sun's way as well as across it.
    sun->transform().SetRotation(Math::Euler(50, 30, 0));
    Frame();
    int redraws = 0;
    for (int i = 1; i <= 20; ++i) {
        camera->transform().SetPosition(Vec3{0, 9, -9} + camera->transform().forward() * (0.02f * i));
        Frame();
        redraws += render.stats().stillShadowRedraws;
    }
    EXPECT_LE(redraws, 2) << "40 cm of glide, in 2 cm steps";
}

TEST_F(ShadowTest, EachCameraKeepsItsOwnStillMap) {
    GameObject* go = GameObject::Create("Map Camera");
    go->transform().SetPosition({0, 30, 0});
    go->transform().SetRotation(Math::Euler(90, 0, 0));
    Camera* map = go->AddComponent<Camera>();
    map->orthographic = true;
    map->targetTexture = Texture::RenderTarget(32, 32);
    Frame();
    EXPECT_EQ(render.stats().shadowMaps, 2);
    EXPECT_GT(render.stats().shadowDrawCalls, 0);
    EXPECT_NEAR(GroundAt(Frame(), {0, 0, -0.7f}), SHADOWED, 0.04f);
    EXPECT_EQ(render.stats().shadowDrawCalls, 0) << "two fits, each kept";
}

TEST_F(ShadowTest, ShadowDistanceZeroDrawsNoShadowMap) {
    QualitySettings::SetQualityLevel(0);
    ASSERT_EQ(QualitySettings::Current().shadowDistance, 0.0f);
    const PixelImage img = Frame();
    EXPECT_EQ(render.stats().shadowMaps, 0);
    EXPECT_EQ(render.stats().shadowDrawCalls, 0);
    EXPECT_NEAR(GroundAt(img, {0, 0, -0.7f}), LIT, 0.04f);
    QualitySettings::SetQualityLevel(1);
    EXPECT_NEAR(GroundAt(Frame(), {0, 0, -0.7f}), SHADOWED, 0.04f);
    EXPECT_EQ(render.stats().shadowMaps, 1);
    QualitySettings::SetQualityLevel(QualitySettings::AUTOMATIC_LEVEL);
}

TEST_F(ShadowTest, AHandheldAtThePhonesLevelDrawsNoShadowMapWhereADesktopDoes) {
    const RuntimePlatform host = Application::platform;
    QualitySettings::SetQualityLevel(5);
    Application::platform = RuntimePlatform::Android;
    const PixelImage img = Frame();
    EXPECT_EQ(render.stats().shadowMaps, 0);
    EXPECT_NEAR(GroundAt(img, {0, 0, -0.7f}), LIT, 0.04f);
    Application::platform = RuntimePlatform::LinuxPlayer;
    EXPECT_NEAR(GroundAt(Frame(), {0, 0, -0.7f}), SHADOWED, 0.04f);
    EXPECT_EQ(render.stats().shadowMaps, 1);
    Application::platform = host;
    QualitySettings::SetQualityLevel(QualitySettings::AUTOMATIC_LEVEL);
}

TEST_F(ShadowTest, CutOutCasterLetsLightThroughItsHoles) {
    // A flat board over the ground whose left half (x < 0) is cut away.
    auto tex = Texture::Solid(4, 4, {1, 1, 1, 1});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) tex->SetPixel(x, y, {1, 1, 1, 0});
    tex->filter = Texture::Filter::Point;
    auto board = Material::Create();
    board->texture = tex;
    board->alphaCutoff = 0.5f;
    board->doubleSided = true;
    box->mesh = MeshFactory::Plane({1, 1});
    box->material = board;
    box->transform().SetLocalScale(Vec3(3));
    box->transform().SetPosition({0, 2.0f, 3});
    const PixelImage img = Frame();
    EXPECT_NEAR(GroundAt(img, {0.8f, 0, 3}), SHADOWED, 0.05f);
    EXPECT_NEAR(GroundAt(img, {-0.8f, 0, 3}), LIT, 0.05f);
}

}  // namespace
}  // namespace engine::test
