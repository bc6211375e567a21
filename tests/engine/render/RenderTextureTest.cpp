// Orthographic cameras and cameras that draw into textures: known geometry lands on known pixels of the
// target, the target's picture shows through a material on the screen in the same frame, and the screen's
// own cameras keep their viewports.
#include "OffscreenScene.h"

namespace engine::test {
namespace {

const Vec4 GREY{0.5f, 0.5f, 0.5f, 1};

class RenderTextureTest : public OffscreenScene {
  protected:
    // Looks down from 50 m onto the XZ plane: +X is right, +Z is up in the picture; 10 m high, 20 m wide.
    Camera* MapCamera(std::shared_ptr<Texture> target) {
        GameObject* go = GameObject::Create("Map Camera");
        go->transform().SetPosition({0, 50, 0});
        go->transform().SetRotation(Math::Euler(90, 0, 0));
        Camera* c = go->AddComponent<Camera>();
        c->orthographic = true;
        c->orthographicSize = 5;
        c->clearFlags = Camera::ClearFlags::SolidColor;
        c->backgroundColor = GREY;
        c->nearClipPlane = 1;
        c->farClipPlane = 100;
        c->targetTexture = std::move(target);
        return c;
    }
};

TEST_F(RenderTextureTest, OrthographicTargetHasKnownGeometryAtKnownPixels) {
    auto target = Texture::RenderTarget(40, 20);
    Camera* mapCamera = MapCamera(target);
    Box({6, 0, 2.5f}, Unlit(RED), 1.0f);    // right of centre, upper half
    Box({-6, 0, -2.5f}, Unlit(GREEN), 1.0f);  // left, lower half
    Frame();
    PixelImage map;
    ASSERT_TRUE(render.ReadTexture(target, map));
    ASSERT_EQ(map.width, 40);
    ASSERT_EQ(map.height, 20);
    // 2 pixels per metre, rows from the top: x = 20 + 2 * wx, y = 10 - 2 * wz.
    EXPECT_THAT(map.Pixel(32, 5), ColorNear(RED, 0.02f));
    EXPECT_THAT(map.Pixel(8, 15), ColorNear(GREEN, 0.02f));
    EXPECT_THAT(map.Pixel(20, 10), ColorNear(GREY, 0.02f));
    // A box is 1 m: 2 pixels; one pixel past its edge is background. Parallel projection: no perspective.
    EXPECT_THAT(map.Pixel(34, 5), ColorNear(GREY, 0.02f));
    // The camera's screen points are pixels of its target (from the bottom left).
    const Vec3 p = mapCamera->WorldToScreenPoint({6, 0, 2.5f});
    EXPECT_NEAR(p.x, 32.0f, 0.01f);
    EXPECT_NEAR(p.y, 15.0f, 0.01f);
    // The screen's own camera is not disturbed by the map camera.
    EXPECT_THAT(ScreenCapture::Capture()->Center(), ColorNear(BACKGROUND, 0.02f));
    EXPECT_EQ(render.stats().cameras, 2);
}

TEST_F(RenderTextureTest, ScreenShowsTheTargetThroughAMaterialInTheSameFrame) {
    auto target = Texture::RenderTarget(16, 16);
    Camera* map = MapCamera(target);
    map->depth = 10;  // still drawn before the screen camera: it has a target
    map->orthographicSize = 1;
    map->backgroundColor = GREEN;
    auto screen = Unlit({1, 1, 1, 1});
    screen->texture = target;
    GameObject* quad = GameObject::Create("Monitor");
    quad->transform().SetPosition({0, 0, 2});
    quad->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Quad), screen);
    EXPECT_THAT(CenterAfterFrame(), ColorNear(GREEN, 0.02f));
    map->backgroundColor = RED;
    EXPECT_THAT(CenterAfterFrame(), ColorNear(RED, 0.02f));
    // Its pixels on the CPU stay as made until read back; a plain texture cannot be read back.
    EXPECT_THAT(target->GetPixel(0, 0), ColorNear(Vec4(0, 0, 0, 1), 0.01f));
    PixelImage img;
    EXPECT_FALSE(render.ReadTexture(Texture::Solid(2, 2, RED), img));
}

TEST_F(RenderTextureTest, ViewportRectanglesWorkOnTargetsAndOrthographicScreens) {
    auto target = Texture::RenderTarget(20, 20);
    Camera* map = MapCamera(target);
    map->rect = {0.5f, 0, 0.5f, 1};  // right half of the target only
    map->backgroundColor = RED;
    camera->orthographic = true;
    camera->orthographicSize = 1;
    Box({0, 0, 50}, Unlit(GREEN), 1.0f);  // far away, still 1 m of a 2 m high view
    const PixelImage screen = Frame();
    EXPECT_THAT(screen.Center(), ColorNear(GREEN, 0.02f));
    // 32 pixels per metre: the box's top edge is a quarter of the way down, whatever its distance.
    EXPECT_THAT(screen.Pixel(SIZE / 2, SIZE / 4 - 2), ColorNear(BACKGROUND, 0.02f));
    EXPECT_THAT(screen.Pixel(SIZE / 2, SIZE / 4 + 2), ColorNear(GREEN, 0.02f));
    PixelImage img;
    ASSERT_TRUE(render.ReadTexture(target, img));
    EXPECT_THAT(img.Pixel(15, 10), ColorNear(RED, 0.02f));
    EXPECT_THAT(img.Pixel(4, 10), ColorNear(Vec4(0, 0, 0, 1), 0.02f)) << "left half never drawn";
}

}  // namespace
}  // namespace engine::test
