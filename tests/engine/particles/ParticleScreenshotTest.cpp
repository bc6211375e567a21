#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"

namespace engine::test {
namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;

// Steam from a small chimney against the sky, drawn offscreen; the picture is kept in /tmp to look at.
TEST(ParticleScreenshotTest, SteamRisesFromAChimneyAgainstTheSky) {
    RenderSettings::Reset();
    QualitySettings::SetQualityLevel(QualitySettings::AUTOMATIC_LEVEL);
    World world;
    RenderSystem& render = world.Get<RenderSystem>();
    RenderOptions options;
    options.samples = 0;
    if (!render.Init(RenderBackend::Offscreen, WIDTH, HEIGHT, options))
        GTEST_SKIP() << "EGL offscreen rendering cannot start on this machine";
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.75f, 0.82f, 0.90f, 1};
    RenderSettings::fogStartDistance = 20;
    RenderSettings::fogEndDistance = 120;

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = Camera::MAIN_CAMERA_TAG;
    Camera* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::Skybox;
    camGo->transform().SetPosition({0, 2.0f, -9});
    camGo->transform().LookAt({0, 3.2f, 0});
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>(Light::Type::Directional);
    sun->transform().SetRotation(Math::Euler(50, -30, 0));

    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(MeshFactory::Plane({80, 80}), Material::Create({0.42f, 0.55f, 0.30f, 1}));
    GameObject* chimney = GameObject::Create("Chimney");
    chimney->transform().SetPosition({0, 1.0f, 0});
    chimney->AddComponent<MeshRenderer>(MeshFactory::Cylinder(0.3f, 2.0f, 16),
                                        Material::Create({0.30f, 0.22f, 0.18f, 1}));

    GameObject* emitter = GameObject::Create("Steam", chimney);
    emitter->transform().SetLocalPosition({0, 1.0f, 0});
    // Leaning a little, as if a light breeze took it.
    emitter->transform().SetLocalRotation(Math::Euler(0, 0, -12));
    auto* steam = emitter->AddComponent<ParticleSystem>();
    steam->simulationSpace = ParticleSystem::SimulationSpace::World;
    steam->rateOverTime = 25;
    steam->startLifetime = {2.5f, 3.5f};
    steam->startSpeed = {1.2f, 1.8f};
    steam->startSize = {0.35f, 0.5f};
    steam->shapeAngle = 12;
    steam->shapeRadius = 0.2f;
    steam->gravityModifier = -0.03f;
    steam->drag = 0.4f;
    steam->sizeOverLifetime = {{0, 0.6f}, {1, 4.0f}};
    steam->colorOverLifetime = {{0, {1, 1, 1, 0}}, {0.08f, {1, 1, 1, 0.75f}}, {1, {1, 1, 1, 0}}};
    steam->startColor = {0.95f, 0.95f, 0.97f, 1};

    world.RunFrames(120, 1.0f / 30.0f);
    std::optional<PixelImage> withSteam = ScreenCapture::Capture();
    ASSERT_TRUE(withSteam.has_value());
    EXPECT_TRUE(ScreenCapture::WritePng(*withSteam, "/tmp/ringline_particles_steam.png"));
    EXPECT_GT(steam->particleCount(), 50);
    EXPECT_LE(steam->particleCount(), 100);

    steam->Stop(true);
    world.Step(1.0f / 30.0f);
    std::optional<PixelImage> without = ScreenCapture::Capture();
    ASSERT_TRUE(without.has_value());

    // Above the chimney the steam lightens the sky; the far corners stay as they were.
    float above = 0.0f;
    int samples = 0;
    for (int y = HEIGHT / 6; y < HEIGHT / 2; y += 4)
        for (int x = WIDTH / 2 - 30; x < WIDTH / 2 + 30; x += 4) {
            const Vec4 d = withSteam->Pixel(x, y) - without->Pixel(x, y);
            above += (d.x + d.y + d.z) / 3.0f;
            ++samples;
        }
    EXPECT_GT(above / samples, 0.04f);
    const Vec4 corner = withSteam->Pixel(2, 2) - without->Pixel(2, 2);
    EXPECT_LT(glm::length(Vec3(corner)), 0.01f);
}

}  // namespace
}  // namespace engine::test
