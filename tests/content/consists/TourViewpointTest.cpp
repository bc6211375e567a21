#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/render/MeshRenderer.h"
#include "game/cameras/CameraMenuController.h"
#include "tests/content/consists/ConsistRig.h"

namespace content::test {
namespace {

using namespace engine;

// The menu tour glides the camera along its forward axis from each viewpoint; at 60 frames a second it
// covers 180 m. Every glide must stay above the rails and outside the train, or the menu shows the
// inside of a wagon or the underside of the ground.
TEST(TourViewpointTest, EveryGlideStaysAboveTheRailsAndOutsideTheTrain) {
    ConsistRig rig;
    const ringline::CameraMenuController tour;
    const float glide = tour.fowardSpeed * 60.0f * tour.fowardMovingTime;
    for (const ConsistDesign& d : ConsistDesign::All()) {
        SCOPED_TRACE(d.name);
        const ObjectTemplate* t = Resources::LoadTemplate("Convoy/" + d.name);
        ASSERT_NE(t, nullptr);
        GameObject* root = Object::Instantiate(*t, Vec3(0), Math::Identity());
        std::vector<Bounds> bodies;
        std::vector<std::string> names;
        float railTop = std::numeric_limits<float>::max();
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(false)) {
            bodies.push_back(r->bounds());
            names.push_back(r->gameObject().name);
            railTop = std::min(railTop, r->bounds().min.y);
        }
        ASSERT_FALSE(bodies.empty());
        int pivots = 0;
        for (Transform* v : root->transform().Children())
            for (int i = 0; i < 4; ++i)
                if (Transform* p = v->Find("PivotCamera" + std::to_string(i))) {
                    ++pivots;
                    SCOPED_TRACE(i);
                    for (float s = 0; s <= glide; s += 1.0f) {
                        const Vec3 at = p->position() + p->forward() * s;
                        ASSERT_GT(at.y, railTop + 1.5f) << "at " << s << " m";
                        for (std::size_t k = 0; k < bodies.size(); ++k) {
                            const Bounds& b = bodies[k];
                            const Vec3 lo = b.min - Vec3(0.3f), hi = b.max + Vec3(0.3f);
                            const bool inside = at.x > lo.x && at.x < hi.x && at.y > lo.y && at.y < hi.y &&
                                                at.z > lo.z && at.z < hi.z;
                            ASSERT_FALSE(inside) << "inside " << names[k] << " of the train at " << s << " m: " << at.x << "," << at.y << "," << at.z << " box " << lo.x << "," << lo.y << "," << lo.z << " .. " << hi.x << "," << hi.y << "," << hi.z;
                        }
                    }
                }
        EXPECT_EQ(pivots, 4);
        Object::DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace content::test
