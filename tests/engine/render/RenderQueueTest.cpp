#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"

namespace engine::test {
namespace {

class RenderQueueTest : public ::testing::Test {
  protected:
    MeshRenderer* Add(Vec3 pos, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, int layer = 0) {
        GameObject* go = GameObject::Create("R");
        go->layer = layer;
        go->transform().SetPosition(pos);
        return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    }
    void Build(bool batching, std::uint32_t mask = ~0u) {
        const Mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
        queue.Build(world.Get<RenderSystem>().renderers(), viewProj, Vec3(0), mask, batching);
    }
    World world;
    RenderQueue queue;
};

TEST_F(RenderQueueTest, OpaqueRenderersGroupByMaterialAndMesh) {
    auto a = Material::Create({1, 0, 0, 1});
    auto b = Material::Create({0, 1, 0, 1});
    auto cube = MeshFactory::Box();
    auto ball = MeshFactory::Sphere();
    for (int i = 0; i < 3; ++i) Add({0, 0, 5.0f + i}, cube, a);
    Add({0, 0, 9}, ball, a);
    Add({1, 0, 9}, cube, b);
    Add({2, 0, 9}, cube, a);
    Build(true);
    ASSERT_EQ(queue.opaque().size(), 3u);
    std::uint32_t total = 0;
    for (const auto& batch : queue.opaque()) {
        EXPECT_EQ(batch.firstInstance, total);
        total += batch.instanceCount;
        EXPECT_EQ(batch.renderer->mesh.get(), batch.mesh);
    }
    EXPECT_EQ(total, 6u);
    EXPECT_EQ(queue.instances().size(), 6u);
    Build(false);
    EXPECT_EQ(queue.opaque().size(), 6u);
}

TEST_F(RenderQueueTest, TransparentRenderersSortBackToFrontAndNeverMerge) {
    auto glass = Material::Create({1, 1, 1, 0.5f});
    auto cube = MeshFactory::Box();
    MeshRenderer* nearOne = Add({0, 0, 5}, cube, glass);
    MeshRenderer* farOne = Add({0, 0, 20}, cube, glass);
    MeshRenderer* mid = Add({0, 0, 10}, cube, glass);
    Build(true);
    ASSERT_EQ(queue.transparent().size(), 3u);
    EXPECT_EQ(queue.transparent()[0].renderer, farOne);
    EXPECT_EQ(queue.transparent()[1].renderer, mid);
    EXPECT_EQ(queue.transparent()[2].renderer, nearOne);
    // The instance stream follows the draw order.
    EXPECT_FLOAT_EQ(queue.instances()[queue.transparent()[0].firstInstance].model[14], 20.0f);
    EXPECT_TRUE(queue.opaque().empty());
}

TEST_F(RenderQueueTest, LayerMaskAndFrustumDropRenderersAndEmptyOnesAreIgnored) {
    auto mat = Material::Create();
    auto cube = MeshFactory::Box();
    Add({0, 0, 5}, cube, mat, 3);
    Add({0, 0, 5}, cube, mat, 4);
    Add({0, 0, -5}, cube, mat);
    Add({0, 0, 5}, nullptr, mat);
    Add({0, 0, 5}, cube, nullptr);
    Add({0, 0, 5}, std::make_shared<Mesh>(), mat);
    Build(true, 1u << 3);
    EXPECT_EQ(queue.visibleCount(), 1);
    EXPECT_EQ(queue.culledCount(), 0);  // the one behind is on layer 0, outside the mask
    Build(true);
    EXPECT_EQ(queue.visibleCount(), 2);
    EXPECT_EQ(queue.culledCount(), 1);
}

TEST(FrustumTest, KeepsBoxesThatTouchTheViewAndDropsOnesOutside) {
    const Frustum f(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 50.0f));
    auto box = [](Vec3 c, float h) { return Bounds{c - Vec3(h), c + Vec3(h)}; };
    EXPECT_TRUE(f.Intersects(box({0, 0, 10}, 1)));
    EXPECT_TRUE(f.Intersects(box({0, 0, 50.5f}, 1)));  // straddles the far plane
    EXPECT_FALSE(f.Intersects(box({0, 0, 52}, 1)));
    EXPECT_FALSE(f.Intersects(box({0, 0, -3}, 1)));
    EXPECT_TRUE(f.Intersects(box({10.5f, 0, 10}, 1)));  // 90 degrees: the edge is at x = z
    EXPECT_FALSE(f.Intersects(box({13, 0, 10}, 1)));
    EXPECT_FALSE(f.Intersects(Bounds{}));
}

}  // namespace
}  // namespace engine::test
