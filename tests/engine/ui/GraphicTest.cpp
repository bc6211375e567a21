#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSprites.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::test {
namespace {

class GraphicTest : public UiTestWorld {
  protected:
    Image* MakeImage(GameObject* parent, Vec2 center, Vec2 size, std::shared_ptr<Sprite> sprite = nullptr) {
        RectTransform* r = MakeRect("Image", parent, {0, 0}, {0, 0}, {.5f, .5f}, center, size);
        auto* img = r->gameObject().AddComponent<Image>();
        img->sprite = std::move(sprite);
        return img;
    }
    static float Area(const UiMesh& m) {
        float a = 0;
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            Vec3 p = m.vertices[m.indices[i]].position, q = m.vertices[m.indices[i + 1]].position,
                 r = m.vertices[m.indices[i + 2]].position;
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }
};

TEST_F(GraphicTest, CrossFadesAnimateTheRendererAndLeaveTheStoredColour) {
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, {100, 100}, {50, 50});
    img->color = {0.2f, 0.4f, 0.6f, 1.0f};
    img->CrossFadeColor({0, 0, 0, 0.5f}, 1.0f, false, true);
    world.RunFrames(25, 0.02f);  // half a second of game time
    Vec4 mid = img->canvasRenderer().GetColor();
    EXPECT_NEAR(mid.x, 0.5f, 0.02f);
    EXPECT_NEAR(mid.w, 0.75f, 0.02f);
    EXPECT_EQ(img->color, Vec4(0.2f, 0.4f, 0.6f, 1.0f));
    // Game time stopped: a scaled fade waits, an unscaled one goes on.
    Time::timeScale = 0;
    world.RunFrames(10, 0.02f);
    EXPECT_EQ(img->canvasRenderer().GetColor(), mid);
    img->CrossFadeAlpha(0.0f, 0.2f, true);
    world.RunFrames(11, 0.02f);
    EXPECT_FLOAT_EQ(img->canvasRenderer().GetAlpha(), 0.0f);
    EXPECT_NEAR(img->canvasRenderer().GetColor().x, mid.x, 1e-5);  // alpha only
    Time::timeScale = 1;
    // A zero duration applies at once; so does a fade on an inactive object.
    img->CrossFadeColor({1, 1, 1, 1}, 0.0f, true, false);
    EXPECT_EQ(img->canvasRenderer().GetColor(), Vec4(1, 1, 1, 0));
    img->gameObject().SetActive(false);
    img->CrossFadeAlpha(1.0f, 5.0f, false);
    EXPECT_EQ(img->canvasRenderer().GetColor(), Vec4(1, 1, 1, 1));
    EXPECT_EQ(img->drawColor(), img->color);
}

TEST_F(GraphicTest, FilledImagesCoverTheirFillAmount) {
    GameObject* canvas = MakeCanvas();
    Image* bar = MakeImage(canvas, {100, 100}, {200, 40});
    bar->type = Image::Type::Filled;
    bar->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
    };
    for (Case c : {Case{Image::FillMethod::Horizontal, 0, 0.3f}, Case{Image::FillMethod::Horizontal, 1, 0.3f},
                   Case{Image::FillMethod::Vertical, 0, 0.6f}, Case{Image::FillMethod::Radial360, 0, 0.25f},
                   Case{Image::FillMethod::Radial360, 2, 0.75f}, Case{Image::FillMethod::Radial180, 0, 0.5f},
                   Case{Image::FillMethod::Radial90, 0, 0.5f}, Case{Image::FillMethod::Radial360, 1, 0.0f}}) {
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->SetFillAmount(c.amount);
        UiMesh mesh;
        bar->PopulateMesh(mesh, 1.0f);
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        // These sweeps cut the square symmetrically, so the amount is also that share of the area.
        EXPECT_NEAR(Area(mesh), 200 * 40 * c.amount, 1.0f);
        for (const auto& v : mesh.vertices) {
            EXPECT_GE(v.position.x, -100.001f);
            EXPECT_LE(v.position.x, 100.001f);
        }
    }
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillOrigin = 1;
    bar->SetFillAmount(0.25f);
    UiMesh mesh;
    bar->PopulateMesh(mesh, 1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, 50.0f);  // filled from the right edge
    EXPECT_FLOAT_EQ(mesh.vertices[0].uv.x, 0.75f);
}

TEST_F(GraphicTest, SpritesAtNativeSizePreservedAspectSlicedAndTextureWindows) {
    auto texture = std::make_shared<Texture>(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    auto wide = Sprite::Create(texture, {0, 0, 40, 20}, {0.5f, 0.5f}, 100, {5, 5, 5, 5});
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, {100, 100}, {100, 100}, wide);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform().rect().size(), Vec2(40, 20));
    img->rectTransform().SetSizeDelta({100, 100});
    img->preserveAspect = true;
    UiMesh mesh;
    img->PopulateMesh(mesh, 1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.y, -25.0f);  // 100 x 50, centred by the pivot
    EXPECT_FLOAT_EQ(mesh.vertices[1].position.y, 25.0f);
    // Texture rows are stored top first: the sprite's bottom edge is near t = 1.
    EXPECT_FLOAT_EQ(mesh.vertices[0].uv.y, 1.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].uv.y, 1.0f - 20.0f / 32.0f);
    img->type = Image::Type::Sliced;
    mesh.Clear();
    img->PopulateMesh(mesh, 1.0f);
    EXPECT_EQ(mesh.indices.size(), 9u * 6u);
    EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -50.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[3].position.x, -45.0f);  // the left border keeps its 5 units

    RawImage* map = MakeRect("Map", canvas, {0, 0}, {0, 0}, {.5f, .5f}, {300, 300}, {100, 100})
                        ->gameObject()
                        .AddComponent<RawImage>();
    map->texture = texture;
    map->uvRect = {0.25f, 0.5f, 0.5f, 0.25f};
    mesh.Clear();
    map->PopulateMesh(mesh, 1.0f);
    EXPECT_EQ(mesh.vertices[0].uv, Vec2(0.25f, 0.5f));   // bottom left of the window
    EXPECT_EQ(mesh.vertices[2].uv, Vec2(0.75f, 0.25f));  // top right
}

TEST_F(GraphicTest, DrawListBatchesNeighboursAndClipsScrollContent) {
    GameObject* canvas = MakeCanvas();
    auto icon = UiSprites::Icon(UiIcon::Horn, 32, {1, 1, 1, 1});
    auto face = UiSprites::RoundedRect(8, {0.2f, 0.2f, 0.2f, 1});
    ASSERT_EQ(icon->texture(), face->texture());  // code-drawn art shares an atlas page
    MakeImage(canvas, {100, 100}, {50, 50}, face);
    MakeImage(canvas, {160, 100}, {50, 50}, icon);
    MakeImage(canvas, {220, 100}, {50, 50}, face);
    UiSystem& ui = UiSystem::Current();
    EXPECT_EQ(ui.BuildDrawList().commands.size(), 1u);
    auto* label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {.5f, .5f}, {300, 100}, {80, 30})
                      ->gameObject()
                      .AddComponent<Text>();
    label->text = "Horn";
    MakeImage(canvas, {400, 100}, {50, 50}, face);
    const UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_NE(list.commands[1].texture, list.commands[0].texture);
    EXPECT_EQ(list.commands[0].indexCount, 18u);
    // Invisible graphics and content outside a clip are not drawn.
    label->CrossFadeAlpha(0, 0, true);
    EXPECT_EQ(ui.BuildDrawList().commands.size(), 1u);
    RectTransform* view = MakeRect("View", canvas, {0, 0}, {0, 0}, {0, 0}, {500, 400}, {100, 100});
    view->gameObject().AddComponent<RectMask2D>();
    MakeImage(&view->gameObject(), {50, 50}, {40, 40}, icon);
    MakeImage(&view->gameObject(), {250, 50}, {40, 40}, icon);  // wholly outside the view
    const UiDrawList& clipped = ui.BuildDrawList();
    ASSERT_EQ(clipped.commands.size(), 2u);
    EXPECT_TRUE(clipped.commands[1].clip);
    EXPECT_EQ(clipped.commands[1].clipRect, Rect(500, 400, 100, 100));
    EXPECT_EQ(clipped.commands[1].indexCount, 6u);
}

}  // namespace
}  // namespace engine::test
