#include <gtest/gtest.h>

#include <set>

#include "content/world/RingLine.h"
#include "content/world/StationBuilder.h"
#include "content/world/StopPointBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/session/Stations.h"
#include "tests/content/world/WorldFixture.h"

namespace content::test {
namespace {

using engine::GameObject;
using engine::Vec3;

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
    std::set<std::string> names;
    for (GameObject* point : handles.stopPointList) {
        SCOPED_TRACE(point->name);
        names.insert(point->name);
        EXPECT_EQ(point->transform().parent(), &handles.stopPoints->transform());
        auto* own = point->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(own, nullptr);
        ASSERT_GT(point->transform().childCount(), 0);
        auto* first = point->transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(first, nullptr);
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
        const float back = StopPointBuilder::ZoneCentre(k, false), going = StopPointBuilder::ZoneCentre(k, true);
        EXPECT_GT(back, centre);
        EXPECT_LT(going, centre);
        EXPECT_LE(back + 0.5f * StopPointBuilder::ZONE_LENGTH, centre + 0.5f * RingLine::PLATFORM_LENGTH);
        EXPECT_GE(going - 0.5f * StopPointBuilder::ZONE_LENGTH, centre - 0.5f * RingLine::PLATFORM_LENGTH);
    }
}

TEST_F(WorldFixture, ARayDownBesideTheTrackAtEveryStationFindsThePlatformOrTheGround) {
    for (int k = 0; k < ringline::Stations::COUNT; ++k) {
        const engine::GuideFrame f = handles.line->LevelFrameAt(RingLine::StationDistance(k));
        for (float side : {-3.5f, 3.5f, -20.0f, 20.0f}) {
            SCOPED_TRACE(testing::Message() << "station " << k << " side " << side);
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::Raycast(f.point + f.lateral * side + Vec3(0, 50, 0), {0, -1, 0}, hit, 200));
            const float expected = std::fabs(side) < 10 ? f.point.y + StationBuilder::PLATFORM_HEIGHT
                                                        : f.point.y - 1.0f;
            EXPECT_NEAR(hit.point.y, expected, std::fabs(side) < 10 ? 0.01f : 0.6f) << hit.gameObject()->name;
        }
    }
}

TEST_F(WorldFixture, EachTunnelHasOneTriggerVolumeOverItsWholeBoreAndNoTrackOutside) {
    ASSERT_EQ(handles.tunnelTriggers.size(), 2u);
    ASSERT_NE(handles.sun, nullptr);
    int index = 0;
    for (SplineRange bore : {RingLine::LONG_TUNNEL, RingLine::SHORT_TUNNEL}) {
        GameObject* trigger = handles.tunnelTriggers[index++];
        auto* box = trigger->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(box && box->isTrigger());
        auto inside = [&](float s) {
            const Vec3 local = trigger->transform().InverseTransformPoint(handles.line->PointAt(s) + Vec3(0, 2, 0));
            const Vec3 half = 0.5f * box->size();
            return std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z;
        };
        for (float s = 0; s < handles.line->Length(); s += 2) {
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
