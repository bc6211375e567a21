/*
 * Checks the finished railway world: stations, stop points, platform heights, tunnel triggers,
 * moving scenery and the lamp budget. The tests take their objects from the handles that the
 * fixture got from RailwayWorld::Build, or find them by path, and compare them with places
 * computed from the line and RingLine's distances. The world is built once for the suite, so
 * changes last: the traffic test moves time forward, and the lamp test brings its own main camera
 * and has to remove it again.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/world/RingLine.h"
#include "content/world/StationBuilder.h"
#include "content/world/StopPointBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "content/world/LightAndTreeBudget.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/session/Stations.h"
#include "tests/content/world/WorldFixture.h"

namespace content::test {
namespace {

using engine::GameObject;
using engine::Vec3;

// The order counts as well as the names: child k must be station k, since both are looked up by
// the same index.
TEST_F(WorldFixture, StationsAreTheDirectChildrenOfOneParentNamedByScene) {
    ASSERT_NE(handles.stations, nullptr);
    ASSERT_EQ(handles.stations->transform().childCount(), ringline::Stations::COUNT);
    for (int k = 0; k < ringline::Stations::COUNT; ++k) {
        GameObject& station = handles.stations->transform().GetChild(k)->gameObject();
        EXPECT_EQ(station.name, ringline::Stations::SceneName(k));
        // On the track centre at the platform's middle, so the nearest station of a standing train is its own.
        const Vec3 centre = handles.line->PointAt(RingLine::StationDistance(k));
        EXPECT_LT(glm::length(station.transform().position() - centre), 0.01f);
        EXPECT_FALSE(station.GetComponentsInChildren<engine::Light>(true).empty());
    }
}

TEST_F(WorldFixture, EveryStopPointIsNamedContainedTriggeredAndMarkedByItsFirstChild) {
    ASSERT_NE(handles.stopPoints, nullptr);
    ASSERT_EQ(handles.stopPointList.size(), 24u);
    // If two points shared a name, the set would be smaller than the list and one of the names
    // expected below would be missing.
    std::set<std::string> names;
    for (GameObject* point : handles.stopPointList) {
        SCOPED_TRACE(point->name);
        names.insert(point->name);
        EXPECT_EQ(point->transform().parent(), &handles.stopPoints->transform());
        auto* own = point->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(own, nullptr);
        // Has to hold before the first child is fetched on the next line.
        ASSERT_GT(point->transform().childCount(), 0);
        auto* first = point->transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(first, nullptr);
        // Compares the pointers: point and marker must share one material object, not two that
        // look alike.
        EXPECT_EQ(first->material, own->material);
        EXPECT_EQ(own->material->name, "StopPointMarker");
        auto* volume = point->GetComponent<engine::BoxCollider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger());
        // Longer than any locomotive, within its platform.
        EXPECT_GE(volume->size().z, 30.0f);
    }
    for (int k = 0; k < ringline::Stations::COUNT; ++k)
        for (const char* dir : {"GOING", "BACK"})
            EXPECT_EQ(names.count("STOP_POINT_" + std::string(ringline::Stations::SceneName(k)) + "_" + dir), 1u);
    // A stop zone lies on its platform, at the end the train heads for.
    for (int k = 0; k < ringline::Stations::COUNT; ++k) {
        const float centre = RingLine::StationDistance(k);
        // The flag is true for GOING. Those trains stop at the end with the smaller distance: at a
        // station at 1000 the GOING zone is centred below 1000 and the BACK zone above it.
        const float back = StopPointBuilder::ZoneCentre(k, false), going = StopPointBuilder::ZoneCentre(k, true);
        EXPECT_GT(back, centre);
        EXPECT_LT(going, centre);
        // The whole zone must fit, not just its centre. With a platform of 200 and a zone of 40,
        // the centre could lie at most 80 from the middle of the station.
        EXPECT_LE(back + 0.5f * StopPointBuilder::ZONE_LENGTH, centre + 0.5f * RingLine::PLATFORM_LENGTH);
        EXPECT_GE(going - 0.5f * StopPointBuilder::ZONE_LENGTH, centre - 0.5f * RingLine::PLATFORM_LENGTH);
    }
}

// Offsets of 3.5 must land on a platform on either side of the track, offsets of 20 on the ground
// beyond it.
TEST_F(WorldFixture, ARayDownBesideTheTrackAtEveryStationFindsThePlatformOrTheGround) {
    for (int k = 0; k < ringline::Stations::COUNT; ++k) {
        const engine::GuideFrame f = handles.line->LevelFrameAt(RingLine::StationDistance(k));
        for (float side : {-3.5f, 3.5f, -20.0f, 20.0f}) {
            SCOPED_TRACE(testing::Message() << "station " << k << " side " << side);
            engine::RaycastHit hit;
            // The first collider on the way down counts, so anything solid above the platform
            // would fail the height check.
            ASSERT_TRUE(engine::Physics::Raycast(f.point + f.lateral * side + Vec3(0, 50, 0), {0, -1, 0}, hit, 200));
            // The platform height is exact to 0.01. The ground has more room: from 0.4 to 1.6
            // below the track point.
            const float expected = std::fabs(side) < 10 ? f.point.y + StationBuilder::PLATFORM_HEIGHT
                                                        : f.point.y - 1.0f;
            EXPECT_NEAR(hit.point.y, expected, std::fabs(side) < 10 ? 0.01f : 0.6f) << hit.gameObject()->name;
        }
    }
}

TEST_F(WorldFixture, EachTunnelHasOneTriggerVolumeOverItsWholeBoreAndNoTrackOutside) {
    ASSERT_EQ(handles.tunnelTriggers.size(), 2u);
    ASSERT_NE(handles.sun, nullptr);
    // The triggers are expected in the same order as the bores in the loop, long tunnel first.
    int index = 0;
    for (SplineRange bore : {RingLine::LONG_TUNNEL, RingLine::SHORT_TUNNEL}) {
        GameObject* trigger = handles.tunnelTriggers[index++];
        auto* box = trigger->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(box && box->isTrigger());
        // Moves a point 2 above the track into the trigger's own axes, so the test holds for a
        // turned box too, and compares it with half the box size on each axis.
        auto inside = [&](float s) {
            const Vec3 local = trigger->transform().InverseTransformPoint(handles.line->PointAt(s) + Vec3(0, 2, 0));
            const Vec3 half = 0.5f * box->size();
            return std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z;
        };
        for (float s = 0; s < handles.line->Length(); s += 2) {
            // Within 2 of each portal neither rule applies. For a bore from 100 to 300, a point at
            // 104 must be inside and one at 96 outside, while 98 to 102 is left open.
            const bool bored = s > bore.from + 2 && s < bore.to - 2;
            const bool outside = s < bore.from - 2 || s > bore.to + 2;
            if (bored) {
                ASSERT_TRUE(inside(s)) << s;
            }
            if (outside) {
                ASSERT_FALSE(inside(s)) << s;
            }
        }
    }
}

}  // namespace
}  // namespace content::test

namespace content::test {
namespace {

TEST_F(WorldFixture, TrafficAndPropsMoveWithoutCollidersAndTheirMechanismsTurn) {
    for (const char* path : {"World/Traffic", "World/Props"}) {
        SCOPED_TRACE(path);
        GameObject* root = GameObject::Find(path);
        ASSERT_NE(root, nullptr);
        // Only the road bridge's piers are solid, and they never move.
        for (engine::Collider* c : root->GetComponentsInChildren<engine::Collider>(true))
            EXPECT_EQ(c->gameObject().name, "Pier");
    }
    GameObject* rotor = GameObject::Find("World/Props/Windmill/Rotor");
    GameObject* truck = GameObject::Find("World/Traffic/Truck");
    ASSERT_TRUE(rotor && truck);
    // Rotation and position are kept before the frames run, to measure the change against.
    const engine::Quat turned = rotor->transform().rotation();
    const Vec3 parked = truck->transform().position();
    // 25 frames of 0.02 make half a second, in which the rotor must turn by more than 10 degrees
    // and the truck move by more than 1.
    engineWorld->RunFrames(25, 0.02f);
    EXPECT_GT(engine::Math::Angle(turned, rotor->transform().rotation()), 10.0f);
    EXPECT_GT(glm::length(truck->transform().position() - parked), 1.0f);
}

TEST_F(WorldFixture, OnlyTheNearestLampsAreLitAndPlatformLampsOnlyAtNight) {
    // The budget measures from the main camera, so the test makes one and moves it to the place in
    // question.
    GameObject* cam = MainCamera();
    auto lit = [](const std::vector<engine::Light*>& lights) {
        int n = 0;
        for (engine::Light* l : lights) n += l->enabled() ? 1 : 0;
        return n;
    };
    // In the long tunnel by day: its own lamps, never more than the budget.
    cam->transform().SetPosition(handles.line->PointAt(RingLine::LONG_TUNNEL.from + 200) + Vec3(0, 4, 0));
    handles.budget->night = false;
    // Refresh applies the new position and the night flag at once, with no frame in between.
    handles.budget->Refresh();
    EXPECT_GT(lit(handles.tunnelLamps), 0);
    EXPECT_LE(lit(handles.tunnelLamps), handles.budget->maxLamps);
    EXPECT_EQ(lit(handles.stationLamps), 0);
    // At Station01 at night: platform lamps on, the far tunnel's off.
    cam->transform().SetPosition(handles.line->PointAt(RingLine::StationDistance(0)) + Vec3(0, 4, 0));
    handles.budget->night = true;
    handles.budget->Refresh();
    EXPECT_EQ(lit(handles.tunnelLamps), 0);
    // Exactly the maximum, not just below it: the lamps close to the station use up the whole
    // budget.
    EXPECT_EQ(lit(handles.stationLamps), handles.budget->maxLamps);
    // The camera stays where it is, so only the change to day can have put these lamps out.
    handles.budget->night = false;
    handles.budget->Refresh();
    EXPECT_EQ(lit(handles.stationLamps), 0);
    // Leaves no second main camera in the shared world for the tests that follow.
    engine::Object::DestroyImmediate(cam);
}

}  // namespace
}  // namespace content::test
