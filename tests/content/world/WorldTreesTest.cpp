#include <gtest/gtest.h>

#include <cmath>

#include "content/world/Ground.h"
#include "content/world/Landscape.h"
#include "content/world/LightAndTreeBudget.h"
#include "content/world/TerrainGround.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "tests/content/world/WorldFixture.h"

namespace content::test {
namespace {

using engine::GameObject;
using engine::Vec3;

// The whole world's trees, planted when the ground starts: on the ground whatever else stands near
// (tunnel hills, the bridge, stations), picked by the ground kind, and switched by the view distance.
TEST_F(WorldFixture, PlantedTreesStandOnTheTerrainAndTheBudgetSwitchesThem) {
    GameObject* cam = MainCamera();
    cam->transform().SetPosition(handles.line->PointAt(0) + Vec3(0, 4, 0));
    engineWorld->Step(1.0f / 30.0f);

    const GameObject* planted = GameObject::Find("Trees");
    ASSERT_NE(planted, nullptr);
    ASSERT_GT(planted->transform().Children().size(), 1000u);
    ASSERT_EQ(handles.budget->trees.size(), planted->transform().Children().size());
    const Landscape land(handles.line);
    int near = 0, shown = 0;
    for (const engine::Transform* t : planted->transform().Children()) {
        const Vec3 p = t->position();
        const std::string& name = t->gameObject().name;
        SCOPED_TRACE(testing::Message() << name << " at " << p.x << ", " << p.z);
        // Never inside the terrain, and on whatever ground is under it (a tunnel's hill may rise over
        // the terrain): a ray from just above meets it right at the tree's foot.
        EXPECT_GE(p.y, Ground::SurfaceAt(land, p.x, p.z) - 0.01f);
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(p + Vec3(0, 0.5f, 0), {0, -1, 0}, hit, 2.0f));
        EXPECT_NEAR(hit.point.y, p.y, 0.01f) << hit.gameObject()->name;
        if (name == "Cactus") EXPECT_EQ(TerrainGround::CellCover(land, p.x, p.z), Landscape::Cover::Desert);
        const Vec3 d = p - cam->transform().position();
        const bool inReach = d.x * d.x + d.z * d.z < handles.budget->treeDistance * handles.budget->treeDistance;
        const auto* r = t->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->enabled(), inReach);
        near += inReach;
        shown += r->enabled();
    }
    EXPECT_GT(near, 0);
    EXPECT_LT(shown, static_cast<int>(planted->transform().Children().size()));
    engine::Object::DestroyImmediate(cam);
}

}  // namespace
}  // namespace content::test
