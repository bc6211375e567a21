// What the lit material adds beyond colour and texture: spot light cones with a soft edge, emission,
// the sun's specular highlight, alpha cut-out holes and terrain layer blending.
#include "OffscreenScene.h"
#include "engine/render/Light.h"

namespace engine::test {
namespace {

class LitMaterialTest : public OffscreenScene {
  protected:
    void SetUp() override {
        OffscreenScene::SetUp();
        if (IsSkipped()) return;
        RenderSettings::ambientLight = {0, 0, 0, 1};
    }
    // A square facing the camera, 2 m in front of it and `size` across (the view is 2.3 m wide there).
    MeshRenderer* Facing(std::shared_ptr<Material> m, float size = 2.0f, float distance = 2.0f) {
        GameObject* go = GameObject::Create("Quad");
        go->transform().SetPosition({0, 0, distance});
        go->transform().SetLocalScale(Vec3(size));
        return go->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Quad), std::move(m));
    }
};

TEST_F(LitMaterialTest, SpotLightIsBrightInsideItsConeDarkOutsideAndSoftBetween) {
    // A wall 10 m ahead, lit by a spot from the camera's place: half angles 10 (inner) and 20 (outer)
    // degrees meet the wall 1.76 m and 3.64 m from its centre.
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0, 0, 10});
    wall->transform().SetLocalScale(Vec3(30));
    wall->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Quad), Material::Create());
    GameObject* lamp = GameObject::Create("Spot");
    Light* spot = lamp->AddComponent<Light>(Light::Type::Spot);
    spot->range = 100;
    spot->spotAngle = 40;
    spot->innerSpotAngle = 20;
    spot->intensity = 2.0f;
    camera->fieldOfView = 60;
    const PixelImage img = Frame();
    // The view is 11.5 m wide at the wall: 64 pixels over 11.5 m.
    auto at = [&](float metres) { return img.Pixel(SIZE / 2 + static_cast<int>(metres * SIZE / 11.55f), SIZE / 2).x; };
    const float centre = at(0), inner = at(1.2f), edge = at(2.7f), outside = at(4.5f);
    EXPECT_GT(centre, 0.9f);
    EXPECT_GT(inner, 0.9f);
    EXPECT_LT(outside, 0.02f);
    EXPECT_GT(edge, 0.1f);
    EXPECT_LT(edge, 0.8f * inner);
    // Turned away, the cone misses the wall.
    lamp->transform().SetRotation(Math::Euler(0, 90, 0));
    EXPECT_LT(CenterAfterFrame().x, 0.02f);
}

TEST_F(LitMaterialTest, EmissionShowsWithoutLightAndFadesIntoFog) {
    auto glow = Material::Create({0.2f, 0.2f, 0.2f, 1});
    glow->emission = {0, 1, 0};
    Facing(glow);
    EXPECT_THAT(CenterAfterFrame(), ColorNear(Vec4(0, 1, 0, 1), 0.02f));
    RenderSettings::fog = true;
    RenderSettings::fogColor = {1, 0, 0, 1};
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 1;
    EXPECT_THAT(CenterAfterFrame(), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
}

TEST_F(LitMaterialTest, SpecularAddsTheSunsHighlightWhereItReflectsTowardsTheEye) {
    auto shiny = Material::Create({0.5f, 0.5f, 0.5f, 1});
    Facing(shiny, 2.0f, 5.0f);
    // The sun behind the camera shines straight at the square: the highlight is in its middle.
    GameObject::Create("Sun")->AddComponent<Light>(Light::Type::Directional)->intensity = 0.5f;
    const float matt = CenterAfterFrame().x;
    shiny->specular = 0.4f;
    shiny->smoothness = 0.5f;
    EXPECT_NEAR(matt, 0.25f, 0.02f);
    EXPECT_NEAR(CenterAfterFrame().x, 0.25f + 0.4f * 0.5f, 0.03f);
}

TEST_F(LitMaterialTest, CutOutDropsFragmentsBelowTheThresholdAndDrawsTheRestOpaque) {
    // Left half fully see-through, right half at alpha 0.6 over the threshold of 0.5.
    auto tex = Texture::Solid(4, 4, {1, 1, 1, 0.6f});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) tex->SetPixel(x, y, {1, 1, 1, 0});
    tex->filter = Texture::Filter::Point;
    auto leaf = Unlit({1, 0, 0, 1});
    leaf->texture = tex;
    leaf->alphaCutoff = 0.5f;
    ASSERT_FALSE(leaf->transparent());
    Facing(leaf);
    Box({0, 0, 8}, Unlit({0, 1, 0, 1}), 3.0f);
    const PixelImage img = Frame();
    // Through the hole: the green box behind; the kept half is plain red, not blended.
    EXPECT_THAT(img.Pixel(SIZE / 2 - 8, SIZE / 2), ColorNear(Vec4(0, 1, 0, 1), 0.02f));
    EXPECT_THAT(img.Pixel(SIZE / 2 + 8, SIZE / 2), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
}

TEST_F(LitMaterialTest, TerrainLayersBlendByTheControlWeightsAndTile) {
    // Control: left half all layer 0 (red), right half all layer 1 (a green and black checker tiled 4x).
    auto control = Texture::Solid(2, 1, {1, 0, 0, 0});
    control->SetPixel(1, 0, {0, 1, 0, 0});
    control->filter = Texture::Filter::Point;
    auto checker = Texture::Solid(2, 2, {0, 1, 0, 1});
    checker->SetPixel(1, 0, {0, 0, 0, 1});
    checker->SetPixel(0, 1, {0, 0, 0, 1});
    checker->filter = Texture::Filter::Point;
    auto ground = Unlit({1, 1, 1, 1});
    ground->splatControl = control;
    ground->splatLayers = {Texture::Solid(1, 1, {1, 0, 0, 1}), checker, nullptr, nullptr};
    ground->splatTiling[1] = {4, 4};
    Facing(ground);
    const PixelImage img = Frame();
    EXPECT_THAT(img.Pixel(SIZE / 2 - 10, SIZE / 2 - 10), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
    EXPECT_THAT(img.Pixel(SIZE / 2 - 10, SIZE / 2 + 10), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
    // Tiled four times, the right half holds two checkers across: four cells, three changes.
    int changes = 0;
    for (int x = SIZE / 2 + 1; x < SIZE / 2 + 27; ++x)
        if ((img.Pixel(x, SIZE / 2 + 3).y > 0.5f) != (img.Pixel(x + 1, SIZE / 2 + 3).y > 0.5f)) ++changes;
    EXPECT_GE(changes, 3);
    EXPECT_LE(changes, 4);
}

}  // namespace
}  // namespace engine::test
