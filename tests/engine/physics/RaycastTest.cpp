#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/resources/Resources.h"

namespace engine::test {
namespace {

// A 65 x 65 tile, 2 m cells, height = 0.1 x + 0.05 z (a plane, so the height anywhere is exact).
GameObject* MakeTerrain(const std::string& name, Vec3 corner) {
    GameObject* t = GameObject::Create(name);
    t->transform().SetPosition(corner);
    std::vector<float> heights;
    for (int row = 0; row < 65; ++row)
        for (int col = 0; col < 65; ++col) heights.push_back(0.1f * col * 2 + 0.05f * row * 2);
    EXPECT_TRUE(t->AddComponent<HeightFieldCollider>()->SetHeights(65, 65, heights, Vec2(2, 2)));
    return t;
}

TEST(RaycastTest, StraightDownFrom1000MetresHitsTheTerrainAndNamesIt) {
    World world;
    MakeTerrain("Main Terrain_Slice_0_0", Vec3(100, 5, 200));
    MakeTerrain("Main Terrain_Slice_0_1", Vec3(228, 5, 200));
    RaycastHit hit;
    const Vec3 at(100 + 37, 0, 200 + 81);
    ASSERT_TRUE(Physics::Raycast(at + Vec3(0, 1000, 0), Vec3(0, -1, 0), hit));
    ASSERT_NE(hit.gameObject(), nullptr);
    EXPECT_EQ(hit.gameObject()->name, "Main Terrain_Slice_0_0");
    const float ground = 5 + 0.1f * 37 + 0.05f * 81;
    EXPECT_NEAR(hit.point.y, ground, 1e-3f);
    EXPECT_NEAR(hit.distance, 1000 - ground, 1e-2f);
    EXPECT_GT(hit.normal.y, 0.99f);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_EQ(hit.rigidbody(), nullptr);

    ASSERT_TRUE(Physics::Raycast(Vec3(300, 1000, 210), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject()->name, "Main Terrain_Slice_0_1");
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 1000, 0), Vec3(0, -1, 0), hit));  // beside both tiles
}

TEST(RaycastTest, DistanceLayersAndTriggersLimitWhatIsHit) {
    World world;
    MakeGround();
    GameObject* roof = GameObject::Create("Roof");
    roof->layer = 6;
    roof->transform().SetPosition(Vec3(0, 10, 0));
    roof->AddComponent<BoxCollider>()->SetSize(Vec3(4, 1, 4));
    GameObject* zone = GameObject::Create("Zone");
    zone->transform().SetPosition(Vec3(0, 20, 0));
    zone->AddComponent<BoxCollider>()->SetTrigger(true);
    const Vec3 from(0, 30, 0), down(0, -1, 0);
    RaycastHit hit;

    ASSERT_TRUE(Physics::Raycast(from, down, hit));
    EXPECT_EQ(hit.gameObject()->name, "Roof");  // the trigger is ignored by default
    ASSERT_TRUE(Physics::Raycast(from, down, hit, 100, Physics::DEFAULT_RAYCAST_LAYERS,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name, "Zone");
    ASSERT_TRUE(Physics::Raycast(from, down, hit, 100, ~(1u << 6)));
    EXPECT_EQ(hit.gameObject()->name, "Ground");
    EXPECT_FALSE(Physics::Raycast(from, down, 15.0f));   // stops short of the roof
    EXPECT_FALSE(Physics::Raycast(from, Vec3(0), hit));  // no direction
}

TEST(RaycastTest, MovedObjectsAreFoundWhereTheyAreNow) {
    World world;
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    box->transform().SetPosition(Vec3(50, 0, 0));  // no step in between
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    ASSERT_TRUE(Physics::Raycast(Vec3(50, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    box->transform().SetLocalScale(Vec3(1, 4, 1));
    ASSERT_TRUE(Physics::Raycast(Vec3(50, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
}

TEST(RaycastTest, MeshCollidersAndTheChildOfABodyAreHit) {
    World world;
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    mesh->indices = {0, 2, 1, 1, 2, 3};
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition(Vec3(0, 1, 0));
    floor->AddComponent<MeshCollider>()->SetMesh(mesh);
    GameObject* cart = GameObject::Create("Cart");
    cart->transform().SetPosition(Vec3(20, 5, 0));
    cart->AddComponent<RigidBody>()->SetKinematic(true);
    GameObject* lid = GameObject::Create("Lid", cart);
    lid->transform().SetLocalPosition(Vec3(0, 1, 0));
    lid->AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(1, 10, 1), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject()->name, "Floor");
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_TRUE(hit.triangleIndex == 0 || hit.triangleIndex == 1);
    ASSERT_TRUE(Physics::Raycast(Vec3(20, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject()->name, "Lid");
    EXPECT_EQ(hit.rigidbody(), cart->GetComponent<RigidBody>());
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-4f);
}

TEST(RaycastTest, PrimitiveSpheresAreOneAcrossAndScaleWithTheirObject) {
    World world;
    GameObject* ball = GameObject::Create("Ball");
    ASSERT_NE(AddPrimitiveCollider(*ball, PrimitiveType::Sphere), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);

    // The way the game makes its stabilizers: a sphere parented to a wheel of a body afterwards,
    // scaled to the wheel's diameter, given the wheel's layer and a material.
    GameObject* cart = GameObject::Create("Cart");
    cart->transform().SetPosition(Vec3(20, 3, 0));
    cart->AddComponent<RigidBody>()->SetKinematic(true);
    GameObject* wheel = GameObject::Create("Wheel", cart);
    wheel->transform().SetLocalPosition(Vec3(0, -1, 0));
    GameObject* sphere = GameObject::Create("Wheel_sphere");
    auto* collider = AddPrimitiveCollider(*sphere, PrimitiveType::Sphere);
    sphere->layer = 7;
    sphere->transform().SetParent(&wheel->transform(), false);
    sphere->transform().SetLocalEulerAngles(Vec3(0, 0, 90));
    sphere->transform().SetLocalScale(Vec3(2 * 0.46f));
    collider->SetSharedMaterial(Resources::Load<PhysicsMaterial>("stabilizer"));
    ASSERT_TRUE(Physics::Raycast(Vec3(20, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject()->name, "Wheel_sphere");
    EXPECT_EQ(hit.rigidbody(), cart->GetComponent<RigidBody>());
    EXPECT_NEAR(hit.point.y, 2.46f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Vec3(20, 10, 0), Vec3(0, -1, 0), hit, 100, ~(1u << 7)));
}

TEST(RaycastTest, BadShapesAreRefusedWithAnError) {
    World world;
    LogCapture log;
    GameObject* t = GameObject::Create("Tile");
    auto* field = t->AddComponent<HeightFieldCollider>();
    EXPECT_FALSE(field->SetHeights(3, 3, std::vector<float>(8, 0.0f), Vec2(1, 1)));
    EXPECT_FALSE(field->SetHeights(2, 2, {0, 0, 0, std::nanf("")}, Vec2(1, 1)));
    EXPECT_FALSE(field->SetHeights(2, 2, {0, 0, 0, 0}, Vec2(0, 1)));
    auto broken = std::make_shared<TriangleMesh>();
    broken->vertices = {{0, 0, 0}, {1, 0, 0}};
    broken->indices = {0, 1, 2};
    GameObject::Create("Broken")->AddComponent<MeshCollider>()->SetMesh(broken);
    EXPECT_FALSE(Physics::Raycast(Vec3(0.2f, 5, 0.2f), Vec3(0, -1, 0)));
    // Three refused grids, then the tile that never got one, then the broken mesh.
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "HeightFieldCollider on 'Tile' has no heights"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "MeshCollider on 'Broken' has no usable mesh: an index points past the vertices"));
}

}  // namespace
}  // namespace engine::test
