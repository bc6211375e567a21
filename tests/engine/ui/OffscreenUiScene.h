// A small offscreen world for UI drawing tests: a square GL frame with the UI hook installed and a main
// camera clearing to blue. Tests that cannot start offscreen GL skip.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/gl/UiRenderHook.h"

namespace engine::test {

class OffscreenUiScene : public ::testing::Test {
  protected:
    static constexpr int SIZE = 64;

    void SetUp() override {
        RenderSettings::Reset();
        QualitySettings::SetQualityLevel(QualitySettings::AUTOMATIC_LEVEL);
        RenderOptions options;
        options.samples = 0;
        if (!render.Init(RenderBackend::Offscreen, SIZE, SIZE, options))
            GTEST_SKIP() << "EGL offscreen rendering cannot start on this machine";
        ASSERT_TRUE(UiRenderHook::Install());
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = Camera::MAIN_CAMERA_TAG;
        mainCamera = cam->AddComponent<Camera>();
        mainCamera->clearFlags = Camera::ClearFlags::SolidColor;
        mainCamera->backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override { RenderSettings::Reset(); }

    World world;
    RenderSystem& render = world.Get<RenderSystem>();
    Camera* mainCamera = nullptr;
};

}  // namespace engine::test
