#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/track/TestConsist.h"
#include "content/world/RingLine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RailGuide.h"
#include "tests/content/track/ConsistDriving.h"
#include "tests/content/world/WorldFixture.h"

namespace content::test {
namespace {

using namespace engine;

constexpr float STEP = 0.02f;

class ClearanceDriveTest : public WorldFixture, public ::testing::WithParamInterface<bool> {};

// The longest train the line carries, ten vehicles, round the whole ring at line speed: nothing of the
// world (ground, platforms, tunnel linings and portals, bridge, road bridge piers) may touch a body, and
// no vehicle may leave the rails.
TEST_P(ClearanceDriveTest, TheLongestTrainRunsALapAtLineSpeedWithoutABodyContact) {
    const bool going = GetParam();
    const float speed = RingLine::LINE_SPEED_KMH / 3.6f;
    const float start = RingLine::StationDistance(0) + (going ? -40.0f : 40.0f);
    TestConsist train =
        TestConsist::Build(*handles.line, start, VehicleDesign::Locomotive(), VehicleDesign::Wagon(), 9, going);
    std::vector<ContactLog*> contacts;
    for (auto& box : train.bodyColliders) contacts.push_back(box->gameObject().AddComponent<ContactLog>());
    // Ten vehicles want twice the rig's gain and torque.
    auto* cruise = train.vehicles[0]->AddComponent<SpeedHold>();
    cruise->consist = &train;
    cruise->target = speed;
    cruise->gain = 40000;
    cruise->maxMotorTorque = 12000;
    cruise->maxBrakeTorque = 8000;
    engineWorld->Step(STEP);
    train.SetSpeed(*handles.line, going ? -speed : speed);

    RailGuide& lead = *train.guides[0];
    const float length = handles.line->Length();
    float previous = lead.DistanceAlong(0);
    double travelled = 0;
    float slowest = 1e9f;
    int steps = 0;
    // A lap plus a little, so every vehicle passes every place.
    while (travelled < length + 200 && steps < 30000) {
        engineWorld->Step(STEP);
        ++steps;
        const float now = lead.DistanceAlong(0);
        float delta = now - previous;
        if (delta > 0.5f * length) delta -= length;
        if (delta < -0.5f * length) delta += length;
        previous = now;
        travelled += going ? -delta : delta;
        if (travelled > 500) slowest = std::min(slowest, glm::length(train.lead().velocity()));
        for (std::size_t v = 0; v < contacts.size(); ++v) {
            ASSERT_TRUE(contacts[v]->others.empty())
                << train.vehicles[v]->name << " touched " << contacts[v]->others.front() << " at " << now << " m";
            ASSERT_TRUE(train.guides[v]->isGuided()) << train.vehicles[v]->name << " left the rails at " << now
                                                     << " m: " << train.guides[v]->releaseReason();
        }
    }
    EXPECT_GE(travelled, length + 200);
    // Line speed held within a few km/h over the grades.
    EXPECT_GT(slowest, speed - 3.0f);
    Object::DestroyImmediate(train.root.get());
}

INSTANTIATE_TEST_SUITE_P(BothDirections, ClearanceDriveTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Going" : "Back"; });

}  // namespace
}  // namespace content::test
