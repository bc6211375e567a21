#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/primitives/Primitive.h"
#include "engine/render/MeshRenderer.h"

namespace engine::test {
namespace {

TEST(PrimitiveTest, SphereHasDiameterOneWithColliderAndRenderer) {
    World world;
    GameObject* s = Primitive::Create(PrimitiveType::Sphere);
    s->transform().SetPosition({0, 10, 0});
    EXPECT_EQ(s->name, "Sphere");
    EXPECT_NE(s->GetComponent<MeshRenderer>(), nullptr);
    ASSERT_NE(s->GetComponent<SphereCollider>(), nullptr);
    world.Step(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit, 100.0f));
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-3);
    s->transform().SetLocalScale({2, 2, 2});
    world.Step(0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit, 100.0f));
    EXPECT_NEAR(hit.point.y, 11.0f, 1e-3);
}

}  // namespace
}  // namespace engine::test
