#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "OffscreenScene.h"
#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Light.h"

namespace engine::test {
namespace {

using OffscreenDrawTest = OffscreenScene;

TEST_F(OffscreenDrawTest, RedBoxInFrontOfTheCameraFillsTheCentre) {
    Box({0, 0, 5}, Unlit(RED));
    const PixelImage img = Frame();
    ASSERT_EQ(img.width, SIZE);
    ASSERT_EQ(img.height, SIZE);
    EXPECT_THAT(img.Center(), ColorNear(RED, 0.02f));
    // The box covers the middle only: the corners keep the background.
    EXPECT_THAT(img.Pixel(0, 0), ColorNear(BACKGROUND, 0.02f));
    EXPECT_THAT(img.Pixel(SIZE - 1, SIZE - 1), ColorNear(BACKGROUND, 0.02f));
}

TEST_F(OffscreenDrawTest, ImageKeepsScreenOrientation) {
    // Up is up and +X is right: a box above shows in the top rows, one to the right in the right columns.
    Box({0, 1.5f, 5}, Unlit(RED), 0.8f);
    Box({1.5f, 0, 5}, Unlit(GREEN), 0.8f);
    const PixelImage img = Frame();
    EXPECT_THAT(img.Pixel(SIZE / 2, SIZE / 4), ColorNear(RED, 0.02f));
    EXPECT_THAT(img.Pixel(SIZE / 2, 3 * SIZE / 4), ColorNear(BACKGROUND, 0.02f));
    EXPECT_THAT(img.Pixel(3 * SIZE / 4, SIZE / 2), ColorNear(GREEN, 0.02f));
    EXPECT_THAT(img.Pixel(SIZE / 4, SIZE / 2), ColorNear(BACKGROUND, 0.02f));
}

TEST_F(OffscreenDrawTest, ClipPlanesBoundWhatIsDrawn) {
    struct Case {
        float boxDistance;
        float nearClip;
        float farClip;
        bool drawn;
    };
    // The box's near face is 0.5 in front of its centre.
    const Case cases[] = {{10, 0.1f, 100, true}, {10, 0.1f, 9, false}, {10, 0.1f, 9.7f, true},
                          {10, 11, 100, false},  {3, 1, 100, true},    {3, 4, 100, false}};
    MeshRenderer* box = Box({0, 0, 0}, Unlit(RED));
    for (const Case& c : cases) {
        box->transform().SetPosition({0, 0, c.boxDistance});
        camera->nearClipPlane = c.nearClip;
        camera->farClipPlane = c.farClip;
        EXPECT_THAT(CenterAfterFrame(), ColorNear(c.drawn ? RED : BACKGROUND, 0.02f))
            << "box at " << c.boxDistance << ", clip " << c.nearClip << ".." << c.farClip;
    }
}

TEST_F(OffscreenDrawTest, LinearFogBlendsTowardsFogColourByDistance) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = GREEN;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 30;
    MeshRenderer* box = Box({0, 0, 0}, Unlit(RED), 8.0f);
    struct Case {
        float faceDistance;
        Vec4 expected;
    };
    const Case cases[] = {{5, RED}, {10, RED}, {20, {0.5f, 0.5f, 0, 1}}, {30, GREEN}, {60, GREEN}};
    for (const Case& c : cases) {
        box->transform().SetPosition({0, 0, c.faceDistance + 4.0f});
        EXPECT_THAT(CenterAfterFrame(), ColorNear(c.expected, 0.03f)) << "face at " << c.faceDistance;
    }
    RenderSettings::fog = false;
    EXPECT_THAT(CenterAfterFrame(), ColorNear(RED, 0.02f));
}

TEST_F(OffscreenDrawTest, DisabledRendererAndInactiveObjectsDrawNothing) {
    GameObject* parent = GameObject::Create("Parent");
    MeshRenderer* box = Box({0, 0, 5}, Unlit(RED));
    box->transform().SetParent(&parent->transform());
    ASSERT_THAT(CenterAfterFrame(), ColorNear(RED, 0.02f));

    box->SetEnabled(false);
    EXPECT_THAT(CenterAfterFrame(), ColorNear(BACKGROUND, 0.02f));
    box->SetEnabled(true);
    box->gameObject().SetActive(false);
    EXPECT_THAT(CenterAfterFrame(), ColorNear(BACKGROUND, 0.02f));
    box->gameObject().SetActive(true);
    parent->SetActive(false);
    EXPECT_THAT(CenterAfterFrame(), ColorNear(BACKGROUND, 0.02f));
    parent->SetActive(true);
    EXPECT_THAT(CenterAfterFrame(), ColorNear(RED, 0.02f));
    Object::Destroy(&box->gameObject());
    world.Step(1.0f / 60.0f);
    EXPECT_THAT(CenterAfterFrame(), ColorNear(BACKGROUND, 0.02f));
}

TEST_F(OffscreenDrawTest, ChangingASharedMaterialsAlphaChangesEveryUser) {
    auto shared = Unlit(RED);
    Box({-1.2f, 0, 5}, shared);
    Box({1.2f, 0, 5}, shared);
    Box({0, 1.5f, 5}, Unlit(RED), 0.8f);  // its own material: stays opaque
    const int left = SIZE / 2 - 10, right = SIZE / 2 + 10, top = SIZE / 4;
    PixelImage img = Frame();
    ASSERT_THAT(img.Pixel(left, SIZE / 2), ColorNear(RED, 0.02f));
    ASSERT_THAT(img.Pixel(right, SIZE / 2), ColorNear(RED, 0.02f));

    shared->color.w = 0.25f;
    img = Frame();
    const Vec4 blended = RED * 0.25f + BACKGROUND * 0.75f;
    EXPECT_THAT(img.Pixel(left, SIZE / 2), ColorNear(blended, 0.03f));
    EXPECT_THAT(img.Pixel(right, SIZE / 2), ColorNear(blended, 0.03f));
    EXPECT_THAT(img.Pixel(SIZE / 2, top), ColorNear(RED, 0.02f));
    EXPECT_FLOAT_EQ(img.Pixel(left, SIZE / 2).w, 1.0f);
}

TEST_F(OffscreenDrawTest, TransparentObjectsBlendOverOpaqueOnesNotBehindThem) {
    auto glass = Unlit({0, 1, 0, 0.5f});
    Box({0, 0, 8}, Unlit(RED), 2.0f);
    MeshRenderer* pane = Box({0, 0, 5}, glass);
    EXPECT_THAT(CenterAfterFrame(), ColorNear(Vec4(0.5f, 0.5f, 0, 1), 0.03f));
    // Behind the opaque box the pane is hidden by the depth test.
    pane->transform().SetPosition({0, 0, 12});
    EXPECT_THAT(CenterAfterFrame(), ColorNear(RED, 0.02f));
}

TEST_F(OffscreenDrawTest, CullingMaskHidesLayersTheCameraDoesNotDraw) {
    MeshRenderer* box = Box({0, 0, 5}, Unlit(RED));
    box->gameObject().layer = 9;
    EXPECT_THAT(CenterAfterFrame(), ColorNear(RED, 0.02f));
    camera->cullingMask = LayerMask::EVERYTHING & ~(1u << 9);
    EXPECT_THAT(CenterAfterFrame(), ColorNear(BACKGROUND, 0.02f));
    box->gameObject().layer = 0;
    EXPECT_THAT(CenterAfterFrame(), ColorNear(RED, 0.02f));
}

TEST_F(OffscreenDrawTest, DirectionalLightLightsFacesTowardsItAndCanBeSwitchedOff) {
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    Box({0, 0, 5}, Material::Create({1, 1, 1, 1}));
    GameObject* sun = GameObject::Create("Sun");
    // Shining along +Z onto the face the camera sees.
    Light* light = sun->AddComponent<Light>(Light::Type::Directional);
    light->intensity = 0.6f;
    EXPECT_THAT(CenterAfterFrame(), ColorNear(Vec4(0.8f, 0.8f, 0.8f, 1), 0.03f));
    // From behind the box the visible face gets only the ambient light.
    sun->transform().SetRotation(Math::Euler(0, 180, 0));
    EXPECT_THAT(CenterAfterFrame(), ColorNear(Vec4(0.2f, 0.2f, 0.2f, 1), 0.03f));
    sun->transform().SetRotation(Math::Identity());
    light->SetEnabled(false);
    EXPECT_THAT(CenterAfterFrame(), ColorNear(Vec4(0.2f, 0.2f, 0.2f, 1), 0.03f));
    light->SetEnabled(true);
    light->color = {1, 0, 0, 1};
    EXPECT_THAT(CenterAfterFrame(), ColorNear(Vec4(0.8f, 0.2f, 0.2f, 1), 0.03f));
}

TEST_F(OffscreenDrawTest, PointLightFadesOutAtItsRange) {
    RenderSettings::ambientLight = {0, 0, 0, 1};
    Box({0, 0, 5}, Material::Create({1, 1, 1, 1}), 2.0f);
    GameObject* lamp = GameObject::Create("Lamp");
    Light* light = lamp->AddComponent<Light>(Light::Type::Point);
    light->range = 10;
    lamp->transform().SetPosition({0, 0, 2});  // 2 m in front of the face
    const float nearLit = CenterAfterFrame().x;
    lamp->transform().SetPosition({0, 0, -8});  // 12 m away: out of range
    EXPECT_GT(nearLit, 0.5f);
    EXPECT_THAT(CenterAfterFrame(), ColorNear(Vec4(0, 0, 0, 1), 0.02f));
}

TEST_F(OffscreenDrawTest, TextureAppearsUprightAndTintedByTheMaterialColour) {
    // Top half white, bottom half black.
    auto tex = Texture::Solid(4, 4, {1, 1, 1, 1});
    for (int x = 0; x < 4; ++x)
        for (int y = 2; y < 4; ++y) tex->SetPixel(x, y, {0, 0, 0, 1});
    tex->filter = Texture::Filter::Point;
    auto mat = Unlit({1, 1, 0, 1});
    mat->texture = tex;
    GameObject* quad = GameObject::Create("Quad");
    quad->transform().SetPosition({0, 0, 2});
    quad->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Quad), mat);
    const PixelImage img = Frame();
    EXPECT_THAT(img.Pixel(SIZE / 2, SIZE / 2 - 6), ColorNear(Vec4(1, 1, 0, 1), 0.02f));
    EXPECT_THAT(img.Pixel(SIZE / 2, SIZE / 2 + 6), ColorNear(Vec4(0, 0, 0, 1), 0.02f));
}

TEST_F(OffscreenDrawTest, BatchingDrawsTheSameImageWithFewerDrawCalls) {
    auto mat = Material::Create({0.9f, 0.6f, 0.2f, 1});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Math::Euler(40, 30, 0));
    sun->AddComponent<Light>();
    for (int i = 0; i < 25; ++i) {
        MeshRenderer* b = Box({(i % 5 - 2) * 1.3f, (i / 5 - 2) * 1.3f, 12}, mat);
        b->transform().SetRotation(Math::Euler(i * 7.0f, i * 13.0f, 0));
    }
    render.SetBatching(false);
    const PixelImage separate = Frame();
    EXPECT_EQ(render.stats().drawCalls, 25);
    render.SetBatching(true);
    const PixelImage batched = Frame();
    EXPECT_EQ(render.stats().drawCalls, 1);
    EXPECT_EQ(render.stats().triangles, 25 * 12);
    EXPECT_EQ(separate.rgba, batched.rgba);
}

TEST_F(OffscreenDrawTest, ObjectsOutsideTheViewAreCulled) {
    Box({0, 0, 5}, Unlit(RED));
    Box({0, 0, -5}, Unlit(RED));   // behind
    Box({50, 0, 5}, Unlit(RED));   // far off to the side
    Box({0, 0, 500}, Unlit(RED));  // beyond the far clip
    Frame();
    EXPECT_EQ(render.stats().visibleRenderers, 1);
    EXPECT_EQ(render.stats().culledRenderers, 3);
    EXPECT_EQ(render.stats().drawCalls, 1);
}

TEST_F(OffscreenDrawTest, CamerasDrawInDepthOrderWithinTheirViewports) {
    Box({0, 0, 5}, Unlit(RED));
    GameObject* go = GameObject::Create("Overlay Camera");
    Camera* second = go->AddComponent<Camera>();
    second->clearFlags = Camera::ClearFlags::SolidColor;
    second->backgroundColor = GREEN;
    second->rect = {0.5f, 0, 0.5f, 1};  // right half
    second->depth = 1;
    PixelImage img = Frame();
    EXPECT_THAT(img.Pixel(SIZE / 4, SIZE / 2), ColorNear(BACKGROUND, 0.02f));
    // The second camera sees the box too, squeezed into its half; beside it is its own background.
    EXPECT_THAT(img.Pixel(3 * SIZE / 4, SIZE / 2), ColorNear(RED, 0.02f));
    EXPECT_THAT(img.Pixel(SIZE - 4, SIZE / 2), ColorNear(GREEN, 0.02f));
    second->depth = -1;  // now drawn first: the main camera covers it
    img = Frame();
    EXPECT_THAT(img.Pixel(SIZE - 4, SIZE / 2), ColorNear(BACKGROUND, 0.02f));
}

TEST_F(OffscreenDrawTest, SkyMatchesTheFogColourAtTheHorizon) {
    camera->clearFlags = Camera::ClearFlags::Skybox;
    RenderSettings::skyColor = {0, 0, 1, 1};
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.8f, 0.8f, 0.8f, 1};
    PixelImage img = Frame();
    // Looking level, the middle row is the horizon; higher up the sky turns towards the zenith colour.
    EXPECT_THAT(img.Pixel(SIZE / 2, SIZE / 2), ColorNear(RenderSettings::fogColor, 0.05f));
    EXPECT_LT(img.Pixel(SIZE / 2, 0).x, 0.7f);
    camera->transform().SetRotation(Math::Euler(-89, 0, 0));  // straight up
    EXPECT_THAT(CenterAfterFrame(), ColorNear(RenderSettings::skyColor, 0.05f));
}

TEST_F(OffscreenDrawTest, OverlaysDrawAfterTheSceneInOrder) {
    Box({0, 0, 5}, Unlit(RED));
    std::vector<int> calls;
    auto clearTo = [](Vec4 c) {
        glClearColor(c.x, c.y, c.z, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    render.AddOverlay(
        [&] {
            calls.push_back(2);
            clearTo(GREEN);
        },
        1);
    const auto first = render.AddOverlay(
        [&] {
            calls.push_back(1);
            clearTo(RED);
        },
        0);
    EXPECT_THAT(CenterAfterFrame(), ColorNear(GREEN, 0.02f));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    render.RemoveOverlay(first);
    render.AddOverlay([&] { throw std::runtime_error("overlay failed"); }, 2);
    LogCapture log;
    calls.clear();
    EXPECT_THAT(CenterAfterFrame(), ColorNear(GREEN, 0.02f));
    EXPECT_EQ(calls, (std::vector<int>{2}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "overlay failed"));
}

TEST_F(OffscreenDrawTest, BrokenMeshIsReportedAndSkipped) {
    auto mesh = std::make_shared<Mesh>("Broken");
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->indices = {0, 1, 7};
    mesh->MarkChanged();
    GameObject* go = GameObject::Create("Broken");
    go->transform().SetPosition({0, 0, 3});
    go->AddComponent<MeshRenderer>(mesh, Unlit(RED));
    Box({0, 0, 5}, Unlit(GREEN));
    LogCapture log;
    EXPECT_THAT(CenterAfterFrame(), ColorNear(GREEN, 0.02f));
    Frame();
    EXPECT_EQ(
        log.Lines(LogLevel::Error),
        (std::vector<std::string>{"Mesh \"Broken\" cannot be drawn: index 7 out of range (3 vertices)"}));
}

TEST_F(OffscreenDrawTest, MultisamplingSmoothsEdgesAndKeepsColours) {
    RenderOptions options;
    options.samples = 4;
    ASSERT_TRUE(render.Init(RenderBackend::Offscreen, SIZE, SIZE, options));
    MeshRenderer* box = Box({0, 0, 5}, Unlit(RED));
    box->transform().SetRotation(Math::Euler(0, 0, 30));
    const PixelImage img = Frame();
    EXPECT_THAT(img.Center(), ColorNear(RED, 0.02f));
    int mixed = 0;
    for (int x = 0; x < SIZE; ++x) {
        const Vec4 p = img.Pixel(x, SIZE / 2 - 9);
        if (p.x > 0.1f && p.x < 0.9f) ++mixed;
    }
    EXPECT_GT(mixed, 0) << "no blended edge pixels with 4 samples";
}

TEST_F(OffscreenDrawTest, ScreenshotWritesThePngOfTheLastFrame) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "ringline_render_test_shot.png").string();
    std::filesystem::remove(path);
    Box({0, 0, 5}, Unlit(RED));
    world.Step(1.0f / 60.0f);
    ASSERT_TRUE(ScreenCapture::Save(path));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, SIZE);
    EXPECT_EQ(h, SIZE);
    const unsigned char* centre = data + ((h / 2) * w + w / 2) * 4;
    EXPECT_GT(centre[0], 250);
    EXPECT_LT(centre[2], 5);
    EXPECT_EQ(data[3], 255);
    stbi_image_free(data);
    std::filesystem::remove(path);

    LogCapture log;
    EXPECT_FALSE(ScreenCapture::Save("/nonexistent-dir/shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ScreenCapture: cannot write /nonexistent-dir/shot.png"));
}

TEST_F(OffscreenDrawTest, CaptureAtEndOfFrameSeesThatFramesChanges) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "ringline_render_test_eof.png").string();
    std::filesystem::remove(path);
    world.Step(1.0f / 60.0f);
    // Requested mid-frame (as a component would from Update), after the box appeared in the same frame.
    struct Requester : Behaviour {
        RINGLINE_COMPONENT(Requester)
      public:
        std::string target;
        void Update() override {
            GameObject* go = GameObject::Create("Late Box");
            go->transform().SetPosition({0, 0, 5});
            auto m = Material::Create({1, 0, 0, 1});
            m->shading = Material::Shading::Unlit;
            go->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Cube), m);
            ScreenCapture::SaveAtEndOfFrame(target);
            SetEnabled(false);
        }
    };
    GameObject::Create("Requester")->AddComponent<Requester>()->target = path;
    world.Step(1.0f / 60.0f);
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data[((h / 2) * w + w / 2) * 4], 250);
    stbi_image_free(data);
    std::filesystem::remove(path);
}

TEST_F(OffscreenDrawTest, LowerQualityShortensTheDrawDistance) {
    Box({0, 0, 80}, Unlit(RED), 2.0f);
    camera->farClipPlane = 100;
    EXPECT_THAT(CenterAfterFrame(), ColorNear(RED, 0.02f));
    QualitySettings::SetQualityLevel(0);  // draws 0.4 of the far clip
    EXPECT_THAT(CenterAfterFrame(), ColorNear(BACKGROUND, 0.02f));
    QualitySettings::SetQualityLevel(QualitySettings::AUTOMATIC_LEVEL);
}

TEST_F(OffscreenDrawTest, OpenGlEsContextDrawsTheSamePicture) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 2;
    RenderSettings::fogEndDistance = 40;
    camera->clearFlags = Camera::ClearFlags::Skybox;
    camera->transform().SetRotation(Math::Euler(-10, 0, 0));
    auto tex = Texture::Solid(8, 8, {1, 1, 1, 1});
    tex->SetPixel(0, 0, {0, 0, 0, 1});
    auto textured = Material::Create({1, 1, 1, 1});
    textured->texture = tex;
    Box({0, 0, 5}, textured)->transform().SetRotation(Math::Euler(20, 30, 0));
    Box({2, 1, 9}, Unlit({0, 1, 0, 0.5f}));
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform().SetRotation(Math::Euler(30, 20, 0));
    sun->shadows = true;
    GameObject::Create("Lamp")->AddComponent<Light>(Light::Type::Point)->color = {1, 0.5f, 0, 1};
    Light* spot = GameObject::Create("Spot")->AddComponent<Light>(Light::Type::Spot);
    spot->color = {0, 0.5f, 1, 1};
    textured->specular = 0.5f;
    textured->emission = {0.1f, 0, 0};
    const PixelImage desktop = Frame();
    ASSERT_EQ(render.versionName().find("OpenGL ES"), std::string::npos);

    RenderOptions options;
    options.samples = 0;
    options.gles = true;
    if (!render.Init(RenderBackend::Offscreen, SIZE, SIZE, options))
        GTEST_SKIP() << "no GLES 3.0 context here";
    EXPECT_NE(render.versionName().find("OpenGL ES"), std::string::npos) << render.versionName();
    const PixelImage es = Frame();
    EXPECT_EQ(render.stats().shadowMaps, 1);
    ASSERT_EQ(es.rgba.size(), desktop.rgba.size());
    int differing = 0;
    for (std::size_t i = 0; i < es.rgba.size(); ++i) differing += std::abs(es.rgba[i] - desktop.rgba[i]) > 3;
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine::test
