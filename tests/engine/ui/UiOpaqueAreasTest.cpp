// The screen boxes a frame's UI covers opaquely, which the scene then leaves unshaded: only axis-aligned
// quads whose colour and texels are all opaque count, clipped to their clip rectangle; and a frame drawn so
// looks the same as one that shades everything.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOpaqueAreas.h"
#include "tests/engine/ui/OffscreenUiScene.h"

namespace engine::test {
namespace {

// Adds one quad from lo to hi (screen pixels) as two triangles, in its own command.
void AddQuad(UiDrawList& list, Vec2 lo, Vec2 hi, Vec4 color, std::shared_ptr<Texture> texture = nullptr,
             Vec2 uvLo = {0, 0}, Vec2 uvHi = {1, 1}, float turn = 0.0f) {
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    const Vec2 centre = 0.5f * (lo + hi);
    const Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    const Vec2 uvs[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = corners[i] - centre;
        const Vec2 p = centre + Vec2(d.x * std::cos(turn) - d.y * std::sin(turn), d.x * std::sin(turn) + d.y * std::cos(turn));
        list.vertices.push_back({Vec3(p, 0), uvs[i], color});
    }
    UiDrawList::Command cmd;
    cmd.texture = std::move(texture);
    cmd.firstIndex = static_cast<std::uint32_t>(list.indices.size());
    cmd.indexCount = 6;
    for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) list.indices.push_back(base + i);
    list.commands.push_back(cmd);
}

TEST(UiOpaqueAreasTest, OnlyOpaqueAxisAlignedQuadsCount) {
    // A 4x4 picture, opaque but for its top-right texel.
    auto picture = Texture::Solid(4, 4, {1, 1, 1, 1});
    picture->SetPixel(3, 0, {1, 1, 1, 0.5f});
    picture->filter = Texture::Filter::Point;
    picture->wrap = Texture::Wrap::Clamp;
    struct Case {
        const char* name;
        std::function<void(UiDrawList&)> add;
        std::vector<int> box;  // x, y, width, height, or empty for none
    };
    const std::vector<Case> cases = {
        {"plain colour", [](UiDrawList& l) { AddQuad(l, {10.5f, 20}, {60, 50.5f}, {0, 0, 0, 1}); }, {11, 20, 49, 30}},
        {"see-through colour", [](UiDrawList& l) { AddQuad(l, {10, 20}, {60, 50}, {0, 0, 0, 0.9f}); }, {}},
        {"too small", [](UiDrawList& l) { AddQuad(l, {10, 20}, {16, 80}, {0, 0, 0, 1}); }, {}},
        {"turned", [](UiDrawList& l) { AddQuad(l, {10, 20}, {60, 50}, {0, 0, 0, 1}, nullptr, {0, 0}, {1, 1}, 0.3f); }, {}},
        {"opaque texels", [&](UiDrawList& l) { AddQuad(l, {0, 0}, {40, 40}, {1, 1, 1, 1}, picture, {0, 0.5f}, {0.5f, 1}); }, {0, 0, 40, 40}},
        {"a see-through texel", [&](UiDrawList& l) { AddQuad(l, {0, 0}, {40, 40}, {1, 1, 1, 1}, picture); }, {}},
        {"clipped", [](UiDrawList& l) {
             AddQuad(l, {0, 0}, {100, 100}, {0, 0, 0, 1});
             l.commands.back().clip = true;
             l.commands.back().clipRect = Rect(20, 30, 40, 50);
         }, {20, 30, 40, 50}},
        {"in the scene", [](UiDrawList& l) {
             AddQuad(l, {0, 0}, {100, 100}, {0, 0, 0, 1});
             l.commands.back().worldSpace = true;
         }, {}},
        {"a button on its panel", [](UiDrawList& l) {
             AddQuad(l, {0, 0}, {100, 100}, {0, 0, 0, 1});
             AddQuad(l, {10, 10}, {50, 50}, {1, 0, 0, 1});
         }, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiDrawList list;
        list.screenWidth = 200;
        list.screenHeight = 100;
        c.add(list);
        UiOpaqueAreas areas;
        std::vector<PixelBox> out;
        areas.Find(list, 200, 100, out);
        if (c.box.empty()) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(std::vector<int>({out[0].x, out[0].y, out[0].width, out[0].height}), c.box);
    }
    // A target twice the size of the UI's screen gets boxes twice the size.
    UiDrawList list;
    list.screenWidth = 200;
    list.screenHeight = 100;
    AddQuad(list, {10, 20}, {60, 50}, {0, 0, 0, 1});
    UiOpaqueAreas areas;
    std::vector<PixelBox> out;
    areas.Find(list, 400, 200, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::vector<int>({out[0].x, out[0].y, out[0].width, out[0].height}), std::vector<int>({20, 40, 100, 60}));
}

class UiCoverTest : public OffscreenUiScene {};

TEST_F(UiCoverTest, TheSceneUnderAnOpaquePanelIsNotShadedAndTheFrameLooksTheSame) {
    mainCamera->nearClipPlane = 0.1f;
    mainCamera->farClipPlane = 100.0f;
    auto red = Material::Create({1, 0, 0, 1});
    red->shading = Material::Shading::Unlit;
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0, 0, 2});
    wall->transform().SetLocalScale(Vec3(10));
    wall->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Quad), red);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    // Left half opaque green, right half half see-through green.
    for (int side = 0; side < 2; ++side) {
        GameObject* go = GameObject::Create(side ? "Glass" : "Panel", canvas);
        auto* r = go->AddComponent<RectTransform>();
        r->SetAnchors({0.5f * side, 0}, {0.5f * side + 0.5f, 1});
        r->SetSizeDelta({0, 0});
        go->AddComponent<Image>()->color = {0, 1, 0, side ? 0.5f : 1.0f};
    }
    world.Step(1.0f / 60.0f);
    const std::optional<PixelImage> img = ScreenCapture::Capture();
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(render.stats().coveredPixels, SIZE / 2 * SIZE);
    const Vec4 left = img->Pixel(SIZE / 4, SIZE / 2), right = img->Pixel(SIZE * 3 / 4, SIZE / 2);
    EXPECT_NEAR(left.x, 0.0f, 0.02f);
    EXPECT_NEAR(left.y, 1.0f, 0.02f);
    // The wall shows through the glass.
    EXPECT_NEAR(right.x, 0.5f, 0.03f);
    EXPECT_NEAR(right.y, 0.5f, 0.03f);
    EXPECT_NEAR(right.z, 0.0f, 0.03f);
}

}  // namespace
}  // namespace engine::test
