// Which lights reach which objects, and so which shader variant each draw compiles: out-of-range local
// lights and lights whose culling mask leaves out the object's layer cost its pixels nothing.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/LightSelection.h"
#include "engine/render/LitVariant.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"

namespace engine::test {
namespace {

class LightSelectionTest : public ::testing::Test {
  protected:
    MeshRenderer* Box(Vec3 pos, int layer = 0) {
        GameObject* go = GameObject::Create("Box");
        go->layer = layer;
        go->transform().SetPosition(pos);
        return go->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Cube),
                                              Material::Create());
    }
    Light* Add(Light::Type type, Vec3 pos, float range = 10.0f) {
        GameObject* go = GameObject::Create("Light");
        go->transform().SetPosition(pos);
        Light* l = go->AddComponent<Light>(type);
        l->range = range;
        return l;
    }
    void Begin(const Light* caster = nullptr) {
        selection.Begin(world.Get<RenderSystem>().lights(), Frustum(viewProj), Vec3(0), caster);
    }
    LightSelection::Counts CountsFor(const MeshRenderer& r) { return selection.Count(selection.Reaching(r)); }

    World world;
    const Mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    LightSelection selection;
};

TEST_F(LightSelectionTest, LocalLightsReachOnlyObjectsWithinTheirRange) {
    MeshRenderer* near = Box({0, 0, 10});
    MeshRenderer* far = Box({0, 0, 40});
    Add(Light::Type::Directional, {0, 0, 0});
    Add(Light::Type::Point, {0, 0, 13}, 3.0f);  // reaches the box's face 2.5 m away
    Add(Light::Type::Spot, {0, 0, 8}, 2.0f);    // 1.5 m from the face
    Begin();
    const LightSelection::Counts n = CountsFor(*near);
    EXPECT_EQ(n.directional, 1);
    EXPECT_EQ(n.point, 1);
    EXPECT_EQ(n.spot, 1);
    const LightSelection::Counts f = CountsFor(*far);
    EXPECT_EQ(f.directional, 1);
    EXPECT_EQ(f.point, 0);
    EXPECT_EQ(f.spot, 0);
}

TEST_F(LightSelectionTest, TheLocalLimitKeepsTheStrongestReachingLightsAndLeavesTheSunAlone) {
    MeshRenderer* box = Box({0, 0, 10});
    Add(Light::Type::Directional, {0, 0, 0});
    Add(Light::Type::Point, {0, 0, 30}, 4.0f);  // out of reach: never counts against the limit
    Add(Light::Type::Point, {0, 0, 13}, 6.0f);  // the strongest near the eye
    Add(Light::Type::Spot, {0, 0, 8}, 2.0f);
    struct Case {
        int limit;
        int point, spot;
    };
    for (const Case c : {Case{-1, 1, 1}, Case{2, 1, 1}, Case{1, 1, 0}, Case{0, 0, 0}}) {
        selection.SetLocalLimit(c.limit);
        Begin();
        const LightSelection::Counts n = CountsFor(*box);
        EXPECT_EQ(n.directional, 1) << c.limit;
        EXPECT_EQ(n.point, c.point) << c.limit;
        EXPECT_EQ(n.spot, c.spot) << c.limit;
    }
}

TEST_F(LightSelectionTest, SpotLightsReachOnlyObjectsTheirConeTouches) {
    MeshRenderer* ahead = Box({0, 0, 10});
    MeshRenderer* beside = Box({6, 0, 10});
    MeshRenderer* behind = Box({0, 0, 2});
    Light* spot = Add(Light::Type::Spot, {0, 0, 5}, 20.0f);  // shines along +Z
    spot->spotAngle = 30;
    Begin();
    EXPECT_EQ(CountsFor(*ahead).spot, 1);
    EXPECT_EQ(CountsFor(*beside).spot, 0) << "50 degrees off the axis of a 15-degree half cone";
    EXPECT_EQ(CountsFor(*behind).spot, 0);
    spot->spotAngle = 120;
    Begin();
    EXPECT_EQ(CountsFor(*beside).spot, 1);
}

TEST_F(LightSelectionTest, CullingMaskAndDisabledLightsLeaveObjectsOut) {
    MeshRenderer* plain = Box({0, 0, 10});
    MeshRenderer* special = Box({1, 0, 10}, 9);
    Light* sun = Add(Light::Type::Directional, {0, 0, 0});
    Light* lamp = Add(Light::Type::Point, {0, 0, 8}, 10.0f);
    lamp->cullingMask = 1u << 9;
    Begin();
    EXPECT_EQ(CountsFor(*plain).point, 0);
    EXPECT_EQ(CountsFor(*special).point, 1);
    sun->cullingMask = ~(1u << 9);
    Begin();
    EXPECT_EQ(CountsFor(*plain).directional, 1);
    EXPECT_EQ(CountsFor(*special).directional, 0);
    lamp->SetEnabled(false);
    Begin();
    EXPECT_EQ(CountsFor(*special).point, 0);
}

TEST_F(LightSelectionTest, LightsOutsideTheViewAreNotCandidatesAndCountsAreCapped) {
    Box({0, 0, 10});
    Add(Light::Type::Point, {0, 0, -30}, 5.0f);  // behind the camera
    for (int i = 0; i < Light::MAX_POINT + 3; ++i) Add(Light::Type::Point, {0.1f * i, 0, 9}, 5.0f);
    Begin();
    EXPECT_EQ(selection.candidates().size(), static_cast<std::size_t>(Light::MAX_POINT + 3));
    EXPECT_EQ(CountsFor(*world.Get<RenderSystem>().renderers()[0]).point, Light::MAX_POINT);
}

TEST_F(LightSelectionTest, TheShadowCasterComesFirstAndBatchesSplitByTheLightsThatReachThem) {
    MeshRenderer* a = Box({-2, 0, 10});
    MeshRenderer* b = Box({2, 0, 10});
    b->material = a->material;
    Light* bright = Add(Light::Type::Directional, {0, 0, 0});
    bright->intensity = 2.0f;
    Light* sun = Add(Light::Type::Directional, {0, 0, 0});
    Begin(sun);
    ASSERT_TRUE(selection.firstCastsShadow());
    EXPECT_EQ(selection.candidates()[0], sun);
    Add(Light::Type::Point, {-2, 0, 8}, 2.0f);
    Begin();
    RenderQueue q;
    q.Build(world.Get<RenderSystem>().renderers(), viewProj, Vec3(0), ~0u, true, &selection);
    ASSERT_EQ(q.opaque().size(), 2u) << "the lamp reaches only one of the two boxes";
    EXPECT_NE(q.opaque()[0].lights, q.opaque()[1].lights);
    b->transform().SetPosition({-2, 1, 10.2f});
    q.Build(world.Get<RenderSystem>().renderers(), viewProj, Vec3(0), ~0u, true, &selection);
    EXPECT_EQ(q.opaque().size(), 1u);
}

TEST(LitVariantTest, KeysAndDefinesDifferPerCountAndFeature) {
    LitVariant a;
    LitVariant b = a;
    b.point = 1;
    LitVariant c = a;
    c.shadow = true;
    EXPECT_NE(a.Key(), b.Key());
    EXPECT_NE(a.Key(), c.Key());
    EXPECT_NE(b.Defines().find("#define POINT_COUNT 1\n"), std::string::npos);
    LitVariant unlit = b;
    unlit.lit = false;
    // Unlit draws compile no lights whatever was counted.
    EXPECT_NE(unlit.Defines().find("#define POINT_COUNT 0\n"), std::string::npos);
    EXPECT_EQ(unlit.Defines().find("#define LIT"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
