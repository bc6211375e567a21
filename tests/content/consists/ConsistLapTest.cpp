#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>

#include "content/consists/ConsistDesign.h"
#include "content/world/RailwayWorld.h"
#include "content/world/RingLine.h"
#include "tests/content/consists/ConsistRig.h"

namespace content::test {
namespace {

using namespace engine;

// Where the laps start: the straight past Station01's platform, clear of the first curve.
constexpr float START = 40.0f;

struct Lap {
    const ConsistDesign* design;
    bool backwards;  // running down the line's distance, as the "BACK" missions do
};

void PrintTo(const Lap& lap, std::ostream* os) {
    *os << lap.design->name << (lap.backwards ? " down the line" : " up the line");
}

std::vector<Lap> Laps() {
    std::vector<Lap> out;
    for (const auto& d : ConsistDesign::All()) {
        out.push_back({&d, false});
        out.push_back({&d, true});
    }
    return out;
}

std::string Name(const ::testing::TestParamInfo<Lap>& info) {
    return info.param.design->name.substr(7) + (info.param.backwards ? "_Back" : "_Going");
}

// The consist's vehicles on the line with the locomotive's centre at `distance`, the train facing up
// the line or down it.
void Place(GameObject& convoy, const TrackSpline& line, float distance, bool backwards) {
    if (!backwards) {
        ConsistPlacement::PlaceOnTrack(convoy, line, distance);
        return;
    }
    Transform& root = convoy.transform();
    const float leadZ = root.GetChild(0)->localPosition().z;
    for (Transform* v : root.Children()) {
        const float s = distance + (leadZ - v->localPosition().z);
        float half = 5.0f;
        if (auto* guide = v->gameObject().GetComponent<RailGuide>(); guide && !guide->bogiePoints.empty())
            half = guide->bogiePoints.front().z;
        const Vec3 front = line.PointAt(s - half);
        const Vec3 rear = line.PointAt(s + half);
        v->SetPositionAndRotation(0.5f * (front + rear), Math::LookRotation(front - rear, Math::Up()));
    }
}

class ConsistLapTest : public ::testing::TestWithParam<Lap> {};

// Full throttle from a standstill on the ring line with its stations, tunnels and bridge, once round:
// no guide lets go and no body touches anything, with the train at its top speed wherever it gets there.
TEST_P(ConsistLapTest, RunsAWholeLapAtTopSpeedWithoutDerailing) {
    const ConsistDesign& d = *GetParam().design;
    const bool backwards = GetParam().backwards;
    ConsistRig rig;
    RailwayWorld::Handles world = RailwayWorld::Build();
    const TrackSpline& line = *world.line;
    const float length = line.Length();

    const engine::ObjectTemplate* t = Resources::LoadTemplate(ConsistTemplates::PathOf(d.name));
    ASSERT_NE(t, nullptr);
    rig.convoy = Object::Instantiate(*t, Vec3(0), Math::Identity());
    Place(*rig.convoy, line, backwards ? START + 200 : START, backwards);
    for (Transform* v : rig.convoy->transform().Children())
        if (Transform* body = v->Find("Body")) rig.hits.push_back(body->gameObject().AddComponent<BodyHits>());
    rig.world.Step(STEP);
    rig.loco = rig.convoy->transform().GetChild(0)->gameObject().GetComponent<ringline::TrainEngine>();
    ASSERT_NE(rig.loco, nullptr);
    rig.ReleaseSafeBrake();
    rig.Controls(1, 0);

    const float top = d.drive.maxSpeed / 3.6f;
    float travelled = 0, fastest = 0, time = 0;
    float last = rig.along();
    bool derailed = false;
    while (travelled < length && time < 3 * length / top + 300) {
        rig.Run(0.5f);
        time += 0.5f;
        float step = rig.along() - last;
        if (step > 0.5f * length) step -= length;
        if (step < -0.5f * length) step += length;
        travelled += backwards ? -step : step;
        last = rig.along();
        fastest = std::max(fastest, rig.speed());
        if (!rig.allGuided() || rig.bodyHits() > 0) {
            derailed = true;
            break;
        }
    }
    std::printf("%-20s %s: %5.0f of %5.0f m in %4.0f s, fastest %3.0f of %3.0f km/h\n", d.name.c_str(),
                backwards ? "back " : "going", travelled, length, time, fastest * 3.6f, d.drive.maxSpeed);
    EXPECT_FALSE(derailed) << "derailed at " << last << " m along the line, "
                           << rig.speed() * 3.6f << " km/h (guided " << rig.allGuided() << ", body hits "
                           << rig.bodyHits() << ")";
    EXPECT_GE(travelled, length) << "the lap was not finished in " << time << " s";
    EXPECT_GE(fastest, 0.95f * top) << "never got to its top speed";
}

INSTANTIATE_TEST_SUITE_P(Consists, ConsistLapTest, ::testing::ValuesIn(Laps()), Name);

}  // namespace
}  // namespace content::test
