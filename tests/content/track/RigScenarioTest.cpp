#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "content/track/TestConsist.h"
#include "content/track/TestLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/content/track/ConsistDriving.h"

namespace content::test {
namespace {

using namespace engine;

constexpr float KMH = 1 / 3.6f;
constexpr float STEP = 0.02f;

class RigScenarioTest : public ::testing::Test {
  protected:
    World world;
    std::shared_ptr<TrackSpline> loop = TestLoop::MakeSpline();
    TestConsist rig;
    std::vector<ContactLog*> bodyHits;

    void SetUp() override { TestLoop::Build(loop); }

    void Spawn(float distance) {
        rig = TestConsist::Rig(*loop, distance);
        for (auto& box : rig.bodyColliders) bodyHits.push_back(box->gameObject().AddComponent<ContactLog>());
        world.Step(STEP);
    }
    SpeedHold& Drive(float speed) {
        auto* cruise = rig.vehicles[0]->AddComponent<SpeedHold>();
        cruise->consist = &rig;
        cruise->target = speed;
        return *cruise;
    }
    std::size_t BodyHits() const {
        std::size_t n = 0;
        for (auto* h : bodyHits) n += h->others.size();
        return n;
    }
    float Along(int vehicle) const {
        return glm::dot(rig.bodies[vehicle]->velocity(), rig.bodies[vehicle]->rotation() * Math::Forward());
    }
};

TEST_F(RigScenarioTest, AcceleratesTo80AndRunsALapOnTheRailsWithSpeedMatchingDistance) {
    Spawn(60);
    Drive(80 * KMH);
    RailGuide& guide = *rig.guides[0];
    float previous = guide.DistanceAlong(0);
    double travelled = 0, integrated = 0, sinceAt80 = -1;
    float worstOffset = 0;
    int steps = 0;
    while (sinceAt80 < loop->Length() && steps < 20000) {
        world.Step(STEP);
        ++steps;
        const float now = guide.DistanceAlong(0);
        float delta = now - previous;
        if (delta < -0.5f * loop->Length()) delta += loop->Length();
        previous = now;
        travelled += delta;
        integrated += glm::length(rig.lead().velocity()) * STEP;
        if (sinceAt80 >= 0) sinceAt80 += delta;
        if (sinceAt80 < 0 && glm::length(rig.lead().velocity()) >= 80 * KMH) sinceAt80 = 0;
        for (auto& g : rig.guides)
            for (std::size_t b = 0; b < g->bogieCount(); ++b)
                worstOffset = std::max(worstOffset, std::fabs(g->LateralOffset(b)));
        ASSERT_TRUE(rig.AllGuided()) << "step " << steps;
    }
    EXPECT_GE(sinceAt80, loop->Length());
    EXPECT_LT(steps, 20000);
    EXPECT_EQ(BodyHits(), 0u);
    EXPECT_NEAR(integrated, travelled, 0.002 * travelled);
    EXPECT_LT(worstOffset, 1e-3f);
}

TEST(RigCurveTest, TheCurveHoldsAtModestSpeedsAndThrowsTheTrainOffFarAboveThem) {
    struct Case {
        float kmh;
        bool derails;
    };
    // The overturning speed of the 250 m curve is sqrt(R g (gauge/2) / h) = 138 km/h for h = 1.2 m.
    for (Case c : {Case{80, false}, Case{120, false}, Case{145, true}, Case{200, true}}) {
        SCOPED_TRACE(c.kmh);
        World local;
        auto spline = TestLoop::MakeSpline();
        TestLoop::Build(spline);
        TestConsist train = TestConsist::Rig(*spline, TestLoop::FirstCurve() - 150);
        std::vector<ContactLog*> hits;
        for (auto& box : train.bodyColliders) hits.push_back(box->gameObject().AddComponent<ContactLog>());
        LogCapture log;
        local.Step(STEP);
        train.SetSpeed(*spline, c.kmh * KMH);
        // Long enough to run the whole half circle at the lower speeds.
        const int steps = static_cast<int>((150 + Math::PI * TestLoop::RADIUS + 100) / (c.kmh * KMH) / STEP);
        std::size_t hitsSeen = 0;
        std::string firstHit;
        for (int i = 0; i < steps && !hitsSeen; ++i) {
            local.Step(STEP);
            for (auto* h : hits)
                if (!h->others.empty()) {
                    hitsSeen += h->others.size();
                    firstHit = h->gameObject().name + " hit " + h->others.front();
                }
        }
        if (c.derails) {
            EXPECT_FALSE(train.AllGuided());
            EXPECT_GT(hitsSeen, 0u);
            EXPECT_TRUE(firstHit.find("hit Formation_") != std::string::npos ||
                        firstHit.find("hit Ground") != std::string::npos)
                << firstHit;
            EXPECT_FALSE(log.Lines(LogLevel::Info).empty());
            EXPECT_TRUE(log.Lines(LogLevel::Info).front().find("left the rails") != std::string::npos);
        } else {
            EXPECT_TRUE(train.AllGuided());
            EXPECT_EQ(hitsSeen, 0u) << firstHit;
            EXPECT_GT(train.guides[0]->DistanceAlong(0), TestLoop::SecondStraight());
        }
    }
}

TEST_F(RigScenarioTest, BrakesFrom80ToRestHoldsOnTheGradeAndRollsBackWhenReleased) {
    Spawn(TestLoop::ClimbFrom() + 10);
    rig.SetSpeed(*loop, 80 * KMH);
    rig.SetBrakeTorque(6000);
    int steps = 0;
    while (glm::length(rig.lead().velocity()) > 1e-3f && steps < 3000) {
        world.Step(STEP);
        ++steps;
    }
    ASSERT_LT(steps, 3000);
    const float stopped = rig.guides[0]->DistanceAlong(0);
    EXPECT_GT(stopped, TestLoop::ClimbFrom() + 100);
    EXPECT_LT(stopped, TestLoop::ClimbTo());
    EXPECT_NEAR(loop->GradeAt(stopped), TestLoop::GRADE, 1e-6f);

    const Vec3 held = rig.lead().position();
    world.RunFrames(1500, STEP);  // half a minute on the brake
    EXPECT_LT(glm::length(rig.lead().position() - held), 5e-3f);
    EXPECT_LT(glm::length(rig.bodies.back()->velocity()), 1e-3f);

    rig.SetBrakeTorque(0);
    world.RunFrames(500, STEP);
    EXPECT_LT(Along(0), -0.5f);  // rolling back down
    EXPECT_LT(rig.guides[0]->DistanceAlong(0), stopped - 2);
    EXPECT_TRUE(rig.AllGuided());
    EXPECT_EQ(BodyHits(), 0u);
}

TEST_F(RigScenarioTest, DestroyingACouplingLetsTheCutWagonsRollOnAndSlowDown) {
    Spawn(TestLoop::ClimbTo() + 60);  // level from here into the curve
    rig.SetSpeed(*loop, 80 * KMH);
    Drive(80 * KMH);
    world.RunFrames(50, STEP);
    const float gap = glm::length(rig.bodies[2]->position() - rig.bodies[1]->position());
    const float speedAtCut = Along(2);
    Ref<CharacterJoint> coupling = rig.couplings[1];  // wagon 2 to wagon 1
    Object::Destroy(coupling.get());
    world.Step(STEP);
    EXPECT_FALSE(coupling);
    world.RunFrames(1000, STEP);
    EXPECT_NEAR(Along(0), 80 * KMH, 0.1f);   // the front part keeps its speed
    EXPECT_LT(Along(2), speedAtCut - 0.3f);  // the cut part slows by itself...
    EXPECT_GT(Along(2), speedAtCut - 1.0f);  // ...but keeps rolling
    EXPECT_NEAR(Along(3), Along(2), 0.05f);  // still coupled to each other
    EXPECT_GT(glm::length(rig.bodies[2]->position() - rig.bodies[1]->position()), gap + 3);
    EXPECT_TRUE(rig.AllGuided());
    EXPECT_EQ(BodyHits(), 0u);
}

TEST_F(RigScenarioTest, TheLocomotiveEntersAndLeavesATriggerOnceAndOthersKeepTheirTags) {
    class Gate final : public Behaviour {
        RINGLINE_COMPONENT(Gate)
      public:
        std::vector<std::string> events;
        void OnTriggerEnter(Collider& c) override { events.push_back("enter " + c.name() + " " + c.tag()); }
        void OnTriggerExit(Collider& c) override { events.push_back("exit " + c.name() + " " + c.tag()); }
    };
    const GuideFrame at = loop->FrameAt(300);
    GameObject* gate = GameObject::Create("Gate");
    gate->transform().SetPositionAndRotation(at.point + at.up * 2.5f, Math::LookRotation(at.tangent, at.up));
    auto* volume = gate->AddComponent<BoxCollider>();
    volume->SetSize(Vec3(8, 5, 20));
    volume->SetTrigger(true);
    auto* log = gate->AddComponent<Gate>();

    Spawn(200);
    rig.SetSpeed(*loop, 80 * KMH);
    Drive(80 * KMH);
    world.RunFrames(400, STEP);  // the whole train passes
    auto count = [&](const std::string& e) { return std::count(log->events.begin(), log->events.end(), e); };
    EXPECT_EQ(count("enter Body Locomotive"), 1);
    EXPECT_EQ(count("exit Body Locomotive"), 1);
    EXPECT_EQ(count("enter Body Untagged"), 3);  // the wagons' bodies
    EXPECT_EQ(count("exit Body Untagged"), 3);
    EXPECT_EQ(count("enter Stabilizer_L Untagged"), 4);
    EXPECT_EQ(log->events.size(), 2u * (4 + 4 + 4));
    EXPECT_EQ(log->events.front(), "enter Body Locomotive");
}

TEST_F(RigScenarioTest, AGuideLetGoByCodeFreesTheWheelsAndCanBePutBack) {
    Spawn(300);
    RailGuide& guide = *rig.guides[1];
    world.Step(STEP);
    ASSERT_EQ(guide.bogieCount(), 2u);
    const auto wheels = rig.vehicles[1]->GetComponentsInChildren<WheelContact>();
    EXPECT_TRUE(wheels.front()->guided());
    LogCapture log;
    guide.Release("test");
    EXPECT_FALSE(guide.isGuided());
    EXPECT_EQ(guide.bogieCount(), 0u);
    EXPECT_FALSE(wheels.front()->guided());  // tyre side grip is back
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[RailGuide] 'Wagon1' left the rails: test"));
    guide.Rerail();
    world.Step(STEP);
    EXPECT_TRUE(guide.isGuided());
    EXPECT_EQ(guide.bogieCount(), 2u);
    EXPECT_TRUE(wheels.front()->guided());
}

// Runs the rig for 10,000 steps with a fixed driving programme and returns every pose.
std::vector<float> RunProgramme() {
    World world;
    auto loop = TestLoop::MakeSpline();
    TestLoop::Build(loop);
    TestConsist rig = TestConsist::Rig(*loop, 60);
    auto* cruise = rig.vehicles[0]->AddComponent<SpeedHold>();
    cruise->consist = &rig;
    cruise->target = 90 * KMH;
    for (int i = 0; i < 10000; ++i) {
        if (i == 6000) cruise->target = 30 * KMH;
        world.Step(STEP);
    }
    std::vector<float> poses;
    for (auto& b : rig.bodies) {
        const Vec3 p = b->position();
        const Quat q = b->rotation();
        poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
}

TEST(RigDeterminismTest, TheSameInputsGiveBitIdenticalPosesAfter10000Steps) {
    const std::vector<float> first = RunProgramme();
    const std::vector<float> second = RunProgramme();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // It did go somewhere: well round the loop.
    EXPECT_GT(glm::length(Vec3(first[0], 0, first[2])), 100.0f);
}

}  // namespace
}  // namespace content::test
