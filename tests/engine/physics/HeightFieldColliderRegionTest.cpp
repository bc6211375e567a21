#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace engine::test {
namespace {

constexpr int N = 65;

std::vector<float> Bumps(float phase) {
    std::vector<float> h;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) h.push_back(4.0f * std::sin(c * 0.3f + phase) * std::cos(r * 0.25f));
    return h;
}

HeightFieldCollider* Field(const std::string& name, Vec3 at, const std::vector<float>& heights) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* f = go->AddComponent<HeightFieldCollider>();
    EXPECT_TRUE(f->SetHeights(N, N, heights, Vec2(2, 1.5f)));
    return f;
}

float RayDown(Vec3 at) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(at + Vec3(0, 500, 0), {0, -1, 0}, hit));
    return hit.point.y;
}

TEST(HeightFieldColliderRegionTest, ARegionEditKeepsTheEdgeDataOfAFullRebuild) {
    World world;
    const std::vector<float> before = Bumps(0.0f);
    HeightFieldCollider* edited = Field("Edited", {0, 0, 0}, before);
    RayDown({10, 0, 10});  // builds the shape and its edge data
    std::vector<float> after = before;
    std::vector<float> block;
    for (int r = 20; r < 32; ++r)
        for (int c = 30; c < 40; ++c) {
            const float v = 9.0f - 0.2f * ((c - 35) * (c - 35) + (r - 26) * (r - 26));
            after[static_cast<std::size_t>(r) * N + c] = v;
            block.push_back(v);
        }
    ASSERT_TRUE(edited->SetHeightsRegion(30, 20, 10, 12, block));
    EXPECT_NEAR(RayDown({35 * 2.0f, 0, 26 * 1.5f}), 9.0f, 1e-3f);

    HeightFieldCollider* fresh = Field("Fresh", {500, 0, 0}, after);
    RayDown({510, 0, 10});
    const btTriangleInfoMap& a = *edited->edgeInfo();
    const btTriangleInfoMap& b = *fresh->edgeInfo();
    ASSERT_EQ(a.size(), b.size());
    int compared = 0;
    for (int i = 0; i < b.size(); ++i) {
        const btTriangleInfo* want = b.getAtIndex(i);
        const btTriangleInfo* got = a.find(b.getKeyAtIndex(i));
        ASSERT_NE(got, nullptr) << "triangle key " << b.getKeyAtIndex(i).getUid1();
        EXPECT_EQ(got->m_flags, want->m_flags);
        EXPECT_NEAR(got->m_edgeV0V1Angle, want->m_edgeV0V1Angle, 1e-4f);
        EXPECT_NEAR(got->m_edgeV1V2Angle, want->m_edgeV1V2Angle, 1e-4f);
        EXPECT_NEAR(got->m_edgeV2V0Angle, want->m_edgeV2V0Angle, 1e-4f);
        ++compared;
    }
    EXPECT_GT(compared, 2 * 60 * 60);
}

TEST(HeightFieldColliderRegionTest, BlocksOutsideTheGridOrWithBadValuesAreRefused) {
    World world;
    HeightFieldCollider* f = Field("Tile", {0, 0, 0}, Bumps(0.0f));
    LogCapture log;
    EXPECT_FALSE(f->SetHeightsRegion(60, 0, 10, 1, std::vector<float>(10, 1.0f)));
    EXPECT_FALSE(f->SetHeightsRegion(0, 0, 2, 2, std::vector<float>(3, 1.0f)));
    EXPECT_FALSE(f->SetHeightsRegion(0, 0, 1, 1, {std::nanf("")}));
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "HeightFieldCollider on 'Tile': a 10 x 1 block of 10 heights at (60, 0) "
                                              "does not fit the 65 x 65 grid"));
    EXPECT_FLOAT_EQ(f->HeightAt(60, 0), Bumps(0.0f)[60]);
}

}  // namespace
}  // namespace engine::test
