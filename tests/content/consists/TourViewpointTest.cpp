#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/consists/ConsistExhaust.h"
#include "content/consists/MenuTour.h"
#include "content/world/StationBuilder.h"
#include "engine/render/Camera.h"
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
    const float glide = MenuTour::GLIDE_SPEED * 60.0f * tour.fowardMovingTime;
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

bool SegmentHitsBox(Vec3 a, Vec3 b, const Bounds& box) {
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        const float d = b[i] - a[i];
        if (std::abs(d) < 1e-6f) {
            if (a[i] < box.min[i] || a[i] > box.max[i]) return false;
            continue;
        }
        float lo = (box.min[i] - a[i]) / d, hi = (box.max[i] - a[i]) / d;
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo), t1 = std::min(t1, hi);
        if (t0 > t1) return false;
    }
    return true;
}

// Over every glide of every consist, at 30 and 60 frames a second alike (the slower rate covers a prefix of
// the glide), the locomotive stays in frame on a 4:3 tablet, a 16:9 desktop and a 19.5:9 phone, clear of
// the wagons, with the menu's panels leaving the picture's middle band free; and the camera keeps clear of
// the station's lamp poles and buildings on either side of the track.
TEST(TourViewpointTest, EveryGlideKeepsTheLocomotiveInFrameAndTheCameraClearOfTheStation) {
    ConsistRig rig;
    const ringline::CameraMenuController tour;
    const float glide = MenuTour::GLIDE_SPEED * 60.0f * tour.fowardMovingTime;
    const Camera lens;
    const float tanHalfHeight = std::tan(0.5f * lens.fieldOfView * Math::Deg2Rad);
    const float narrowest = 4.0f / 3.0f;  // wider screens see more to the sides
    // The station's furniture either side of the track: lamp poles just inside the platform's back edge
    // (their heads at about 5.3 m) and, beyond it, buildings whose ridges reach 8.1 m.
    const float platformBack = StationBuilder::PLATFORM_EDGE + StationBuilder::PLATFORM_WIDTH;
    const float lowCorridor = platformBack - 0.35f - 2.0f;  // two metres from the poles
    const float buildingsEnd = platformBack + 5.5f + 5.1f + 0.6f;
    for (const ConsistDesign& d : ConsistDesign::All()) {
        SCOPED_TRACE(d.name);
        GameObject* root = Object::Instantiate(*Resources::LoadTemplate("Convoy/" + d.name), Vec3(0), Math::Identity());
        Transform* lead = nullptr;
        for (Transform* v : root->transform().Children())
            if (v->Find("PivotCamera0")) lead = v;
        ASSERT_NE(lead, nullptr);
        Bounds loco;
        bool first = true;
        std::vector<Bounds> wagons;
        std::vector<std::string> wagonNames;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(false)) {
            bool onLead = false;
            for (Transform* t = &r->transform(); t; t = t->parent()) onLead = onLead || t == lead;
            if (r->gameObject().name == ConsistExhaust::OBJECT_NAME) continue;  // smoke hides nothing
            if (!onLead) wagons.push_back(r->bounds()), wagonNames.push_back(r->gameObject().name);
            else if (first) loco = r->bounds(), first = false;
            else loco.Encapsulate(r->bounds());
        }
        ASSERT_FALSE(first);
        const Vec3 target = loco.center();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const Transform& p = *lead->Find("PivotCamera" + std::to_string(i));
            const Quat toCamera = glm::inverse(p.rotation());
            const float nearClip = i == 1 ? 4.5f : 1.0f;
            for (float s = 0; s <= glide; s += 0.5f) {
                const Vec3 at = p.position() + p.forward() * s;
                const Vec3 v = toCamera * (target - at);
                ASSERT_GT(v.z, nearClip + 2.0f) << "the locomotive is behind or at the camera at " << s << " m";
                EXPECT_LT(std::abs(v.x / v.z), tanHalfHeight * narrowest * 0.85f) << "off the side at " << s << " m";
                EXPECT_LT(std::abs(v.y / v.z), tanHalfHeight * 0.4f) << "out of the middle band at " << s << " m";
                for (std::size_t k = 0; k < wagons.size(); ++k)
                    ASSERT_FALSE(SegmentHitsBox(at, target, wagons[k]))
                        << wagonNames[k] << " hides the locomotive at " << s << " m";

                const Vec3 local = root->transform().InverseTransformPoint(at);
                const float side = std::abs(local.x);
                if (local.y < 8.1f + 0.5f)
                    ASSERT_TRUE(side <= lowCorridor || side >= buildingsEnd)
                        << "beside the station's poles or buildings at " << s << " m: " << local.x << ", " << local.y;
            }
        }
        Object::DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace content::test
