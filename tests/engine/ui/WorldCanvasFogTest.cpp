// World-space canvases sit in the scene and take its fog like meshes do; screen canvases never do.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/gl/UiRenderHook.h"
#include "tests/engine/ui/OffscreenUiScene.h"

namespace engine::test {
namespace {

class WorldCanvasFogTest : public OffscreenUiScene {
  protected:
    // A white board of 4 x 4 m, `distance` ahead, on a world canvas (or a full-screen overlay).
    GameObject* Board(Canvas::RenderMode mode, float distance) {
        GameObject* go = GameObject::Create("Canvas");
        auto* rt = go->AddComponent<RectTransform>();
        auto* canvas = go->AddComponent<Canvas>();
        canvas->renderMode = mode;
        rt->SetSizeDelta({4, 4});
        go->transform().SetPosition({0, 0, distance});
        GameObject* image = GameObject::Create("Image", go);
        auto* r = image->AddComponent<RectTransform>();
        r->SetAnchors({0, 0}, {1, 1});
        r->SetSizeDelta({0, 0});
        image->AddComponent<Image>();
        return go;
    }
    Vec4 Centre() {
        world.Step(1.0f / 60.0f);
        return ScreenCapture::Capture()->Center();
    }
};

TEST_F(WorldCanvasFogTest, WorldCanvasFadesIntoTheFogByDistance) {
    Board(Canvas::RenderMode::WorldSpace, 10);
    EXPECT_NEAR(Centre().y, 1.0f, 0.02f) << "white board without fog";
    RenderSettings::fog = true;
    RenderSettings::fogColor = {1, 0, 0, 1};
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 15;
    const Vec4 half = Centre();
    EXPECT_NEAR(half.x, 1.0f, 0.02f);
    EXPECT_NEAR(half.y, 0.5f, 0.03f);
    RenderSettings::fogEndDistance = 8;
    const Vec4 gone = Centre();
    EXPECT_NEAR(gone.x, 1.0f, 0.02f);
    EXPECT_NEAR(gone.y, 0.0f, 0.02f);
}

TEST_F(WorldCanvasFogTest, ScreenCanvasIsNotFogged) {
    Board(Canvas::RenderMode::ScreenSpaceOverlay, 10);
    RenderSettings::fog = true;
    RenderSettings::fogColor = {1, 0, 0, 1};
    RenderSettings::fogEndDistance = 1;
    const Vec4 c = Centre();
    EXPECT_NEAR(c.y, 1.0f, 0.02f);
    EXPECT_NEAR(c.z, 1.0f, 0.02f);
}

}  // namespace
}  // namespace engine::test
