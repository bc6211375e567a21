// A camera's target reads like an uploaded picture wherever it is shown: the top of what the camera saw is
// the top of the texture, through a material on a mesh and through a RawImage alike.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/gl/UiRenderHook.h"
#include "tests/engine/ui/OffscreenUiScene.h"

namespace engine::test {
namespace {

const Vec4 RED{1, 0, 0, 1};
const Vec4 GREEN{0, 1, 0, 1};

bool Near(Vec4 a, Vec4 b) {
    const Vec4 d = glm::abs(a - b);
    return d.x <= 0.05f && d.y <= 0.05f && d.z <= 0.05f;
}

class RenderTargetOrientationTest : public OffscreenUiScene {
  protected:
    void SetUp() override {
        OffscreenUiScene::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mainCamera->nearClipPlane = 0.1f;
        mainCamera->farClipPlane = 100.0f;
        // Far below the main camera's view: a map camera looks down on red at +Z and green at -Z, so its
        // picture is red in the top half and green in the bottom half.
        Block({0, -50, 0.5f}, RED);
        Block({0, -50, -0.5f}, GREEN);
        GameObject* go = GameObject::Create("Map Camera");
        go->transform().SetPosition({0, 0, 0});
        go->transform().SetRotation(Math::Euler(90, 0, 0));
        Camera* map = go->AddComponent<Camera>();
        map->orthographic = true;
        map->orthographicSize = 1;
        map->clearFlags = Camera::ClearFlags::SolidColor;
        map->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
        map->nearClipPlane = 1;
        map->farClipPlane = 100;
        map->targetTexture = target;
    }

    static void Block(Vec3 position, Vec4 color) {
        auto m = Material::Create(color);
        m->shading = Material::Shading::Unlit;
        GameObject* go = GameObject::Create("Block");
        go->transform().SetPosition(position);
        go->transform().SetLocalScale({2, 1, 1});
        go->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Cube), m);
    }

    PixelImage Frame() {
        world.Step(1.0f / 60.0f);
        std::optional<PixelImage> img = ScreenCapture::Capture();
        EXPECT_TRUE(img.has_value());
        return img ? *img : PixelImage{};
    }

    // The picture the screen shows has red above green, like the target read back.
    void ExpectRedAboveGreen(const PixelImage& screen, int top, int bottom) {
        PixelImage map;
        ASSERT_TRUE(render.ReadTexture(target, map));
        EXPECT_TRUE(Near(map.Pixel(8, 4), RED)) << "the target read back has +Z at the top";
        EXPECT_TRUE(Near(map.Pixel(8, 12), GREEN));
        const Vec4 up = screen.Pixel(SIZE / 2, top), down = screen.Pixel(SIZE / 2, bottom);
        EXPECT_TRUE(Near(up, RED)) << "upper part (" << up.x << ", " << up.y << ", " << up.z << ")";
        EXPECT_TRUE(Near(down, GREEN)) << "lower part (" << down.x << ", " << down.y << ", " << down.z << ")";
    }

    std::shared_ptr<Texture> target = Texture::RenderTarget(16, 16);
};

TEST_F(RenderTargetOrientationTest, MaterialShowsTheTargetUpright) {
    auto screen = Material::Create({1, 1, 1, 1});
    screen->shading = Material::Shading::Unlit;
    screen->texture = target;
    GameObject* quad = GameObject::Create("Monitor");
    quad->transform().SetPosition({0, 0, 1});
    quad->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Quad), screen);
    Frame();  // the target is drawn before the screen camera; a second frame shows it settled
    ExpectRedAboveGreen(Frame(), SIZE / 2 - 8, SIZE / 2 + 8);
}

TEST_F(RenderTargetOrientationTest, RawImageShowsTheTargetUpright) {
    GameObject* go = GameObject::Create("Canvas");
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    GameObject* image = GameObject::Create("Map", go);
    auto* r = image->AddComponent<RectTransform>();
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    image->AddComponent<RawImage>()->texture = target;
    Frame();
    ExpectRedAboveGreen(Frame(), SIZE / 4, SIZE * 3 / 4);
}

}  // namespace
}  // namespace engine::test
