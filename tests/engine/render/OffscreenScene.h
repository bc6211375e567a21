// Test fixture: a world with an offscreen GL renderer (small, no multisampling), a camera at the origin
// looking along +Z with a plain background, and helpers to place unlit boxes and read pixels back.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"

namespace engine::test {

inline const Vec4 BACKGROUND{0.0f, 0.0f, 1.0f, 1.0f};
inline const Vec4 RED{1, 0, 0, 1};
inline const Vec4 GREEN{0, 1, 0, 1};

class OffscreenScene : public ::testing::Test {
  protected:
    static constexpr int SIZE = 64;

    void SetUp() override {
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(QualitySettings::AUTOMATIC_LEVEL);
        RenderOptions options;
        options.samples = 0;
        // Full size at every level and platform: the tests read single pixels (RenderScaleTest checks the
        // scaled scene).
        options.renderScale = 1.0f;
        if (!render.Init(RenderBackend::Offscreen, SIZE, SIZE, options))
            GTEST_SKIP() << "EGL offscreen rendering cannot start on this machine (see the log line above)";
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = Camera::MAIN_CAMERA_TAG;
        camera = go->AddComponent<Camera>();
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        camera->backgroundColor = BACKGROUND;
        camera->nearClipPlane = 0.1f;
        camera->farClipPlane = 100.0f;
    }

    static std::shared_ptr<Material> Unlit(Vec4 color) {
        auto m = Material::Create(color);
        m->shading = Material::Shading::Unlit;
        return m;
    }

    MeshRenderer* Box(Vec3 position, std::shared_ptr<Material> material, float size = 1.0f) {
        GameObject* go = GameObject::Create("Box");
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(Vec3(size));
        return go->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Cube),
                                              std::move(material));
    }

    PixelImage Frame() {
        world.Step(1.0f / 60.0f);
        std::optional<PixelImage> img = ScreenCapture::Capture();
        EXPECT_TRUE(img.has_value());
        return img ? *img : PixelImage{};
    }

    Vec4 CenterAfterFrame() { return Frame().Center(); }

    World world;
    RenderSystem& render = world.Get<RenderSystem>();
    Camera* camera = nullptr;
};

MATCHER_P2(ColorNear, expected, tolerance, "") {
    const Vec4 d = glm::abs(arg - expected);
    *result_listener << "colour (" << arg.x << ", " << arg.y << ", " << arg.z << ")";
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

}  // namespace engine::test
