// Meshes marked releaseAfterUpload give up their arrays once the GL holds them, and go on being drawn from
// the GL's copy; unmarked meshes keep theirs for whatever reads them later.
#include "OffscreenScene.h"
#include "engine/render/GpuResourceCache.h"

namespace engine::test {
namespace {

using MeshReleaseTest = OffscreenScene;

TEST_F(MeshReleaseTest, ReleasedMeshKeepsBeingDrawnFromTheGlCopy) {
    auto mesh = MeshFactory::Box();
    mesh->releaseAfterUpload = true;
    const std::size_t triangles = mesh->triangleCount();
    const Bounds bounds = mesh->bounds();
    GameObject* go = GameObject::Create("Box");
    go->transform().SetPosition({0, 0, 5});
    go->AddComponent<MeshRenderer>(mesh, Unlit(RED));

    EXPECT_THAT(CenterAfterFrame(), ColorNear(RED, 0.02f));
    EXPECT_TRUE(mesh->arraysReleased());
    EXPECT_TRUE(mesh->vertices.empty() && mesh->normals.empty() && mesh->indices.empty());
    EXPECT_EQ(mesh->vertices.capacity(), 0u);
    EXPECT_EQ(mesh->triangleCount(), triangles);
    EXPECT_EQ(mesh->bounds().min, bounds.min);
    EXPECT_EQ(mesh->bounds().max, bounds.max);
    // Later frames (culling, batching, shadow casters) still see a mesh with triangles.
    for (int i = 0; i < 3; ++i) EXPECT_THAT(CenterAfterFrame(), ColorNear(RED, 0.02f)) << "frame " << i + 2;
}

TEST_F(MeshReleaseTest, AnotherGlCacheRefusesAReleasedMeshInsteadOfDrawingItEmpty) {
    auto mesh = MeshFactory::Box();
    mesh->releaseAfterUpload = true;
    GameObject* go = GameObject::Create("Box");
    go->transform().SetPosition({0, 0, 5});
    go->AddComponent<MeshRenderer>(mesh, Unlit(RED));
    EXPECT_THAT(CenterAfterFrame(), ColorNear(RED, 0.02f));
    ASSERT_TRUE(mesh->arraysReleased());
    // A cache of a renderer started again has no copy, and the arrays are gone.
    GpuResourceCache other;
    EXPECT_EQ(other.Mesh(mesh), nullptr);
}

TEST_F(MeshReleaseTest, RefilledMeshIsUploadedAgainAndUnmarkedMeshesKeepTheirArrays) {
    auto released = MeshFactory::Box();
    released->releaseAfterUpload = true;
    auto kept = MeshFactory::Box();
    GameObject* a = GameObject::Create("Released");
    a->transform().SetPosition({0, 0, 5});
    a->AddComponent<MeshRenderer>(released, Unlit(RED));
    GameObject* b = GameObject::Create("Kept");
    b->transform().SetPosition({1.5f, 0, 5});
    b->transform().SetLocalScale(Vec3(0.8f));
    b->AddComponent<MeshRenderer>(kept, Unlit(GREEN));
    const PixelImage first = Frame();
    EXPECT_THAT(first.Center(), ColorNear(RED, 0.02f));
    EXPECT_THAT(first.Pixel(3 * SIZE / 4, SIZE / 2), ColorNear(GREEN, 0.02f));
    EXPECT_FALSE(kept->arraysReleased());
    EXPECT_EQ(kept->vertices.size(), MeshFactory::Box()->vertices.size());

    // New arrays (a box shifted left, out of the centre) replace the GL copy and are freed in turn.
    auto source = MeshFactory::Box();
    for (Vec3& v : source->vertices) v.x -= 1.5f;
    released->vertices = source->vertices;
    released->normals = source->normals;
    released->uv = source->uv;
    released->indices = source->indices;
    released->MarkChanged();
    EXPECT_FALSE(released->arraysReleased());
    const PixelImage moved = Frame();
    EXPECT_THAT(moved.Center(), ColorNear(BACKGROUND, 0.02f));
    EXPECT_THAT(moved.Pixel(SIZE / 4, SIZE / 2), ColorNear(RED, 0.02f));
    EXPECT_TRUE(released->arraysReleased());
    EXPECT_EQ(released->triangleCount(), source->triangleCount());
}

}  // namespace
}  // namespace engine::test
