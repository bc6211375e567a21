#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Recorder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

class Counter : public Behaviour {
    RINGLINE_COMPONENT(Counter)
public:
    int ticks = 0;
    int pings = 0;
    std::int64_t pingFrame = -1;
    void Tick() { ++ticks; }
    void Ping() {
        ++pings;
        pingFrame = Time::frameCount;
    }
    void SelfCancel() {
        ++ticks;
        if (ticks == 3) CancelInvoke("SelfCancel");
    }
    RINGLINE_OPERATIONS(Counter, RINGLINE_OP(Counter, Tick), RINGLINE_OP(Counter, Ping),
                        RINGLINE_OP(Counter, SelfCancel))
};

class MessagesTest : public ::testing::Test {
protected:
    World world;
    LogCapture log;
};

TEST_F(MessagesTest, SendMessageReachesEveryComponentWithTheOperation) {
    GameObject* go = GameObject::Create("Loco");
    auto* a = go->AddComponent<Recorder>();
    auto* b = go->AddComponent<Counter>();
    a->SetEnabled(false);  // disabled components still receive messages
    EXPECT_TRUE(go->SendMessage("Ping"));
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(b->pings, 1);
    EXPECT_TRUE(go->SendMessage("SetValue", 7));
    EXPECT_EQ(a->lastValue, 7);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(MessagesTest, MessageWithoutReceiverLogsAnError) {
    GameObject* go = GameObject::Create("Loco");
    go->AddComponent<Counter>();
    EXPECT_FALSE(go->SendMessage("OnButtonLightClick"));
    ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Lines(LogLevel::Error)[0].find("OnButtonLightClick"), std::string::npos);
    EXPECT_FALSE(go->SendMessage("Nothing", {}, false));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    go->SetActive(false);
    EXPECT_FALSE(go->SendMessage("Ping"));  // inactive objects get no messages
}

TEST_F(MessagesTest, InvokeAndInvokeRepeatingRunInGameTime) {
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    c->Invoke("Ping", 0.5f);
    c->InvokeRepeating("Tick", 1.0f, 1.0f);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    world.RunFrames(24, 0.02f);  // 0.48 s
    EXPECT_EQ(c->pings, 0);
    world.RunFrames(2, 0.02f);
    EXPECT_EQ(c->pings, 1);
    EXPECT_FALSE(c->IsInvoking("Ping"));
    world.RunFrames(25, 0.02f);  // 1.02 s: first tick after the delay
    EXPECT_EQ(c->ticks, 1);

    Time::timeScale = 0.0f;  // paused: nothing is due
    world.RunFrames(200, 0.02f);
    EXPECT_EQ(c->ticks, 1);
    Time::timeScale = 1.0f;
    world.RunFrames(100, 0.02f);
    EXPECT_EQ(c->ticks, 3);

    c->CancelInvoke("Tick");
    EXPECT_FALSE(c->IsInvoking());
    world.RunFrames(100, 0.02f);
    EXPECT_EQ(c->ticks, 3);
}

TEST_F(MessagesTest, AnInvokeRunsInTheFrameThatReachesItsDueTimeAndNotBefore) {
    // Steps chosen to sum to 0.5 exactly or just over in float; the frame cap must not shorten them.
    Time::maximumDeltaTime = 1.0f;
    struct Case {
        std::vector<float> steps;
        std::int64_t frame;  // the frame Ping runs in
    };
    const Case cases[] = {{{0.5f}, 1},
                          {{0.25f, 0.25f}, 2},
                          {{0.3f, 0.2f}, 2},
                          {{0.5f - 1.0f / 1024, 1.0f / 1024}, 2},  // a millisecond early is still early
                          {{0.125f, 0.25f, 0.125f, 0.5f}, 3}};
    for (const Case& c : cases) {
        Time::Reset();
        Time::maximumDeltaTime = 1.0f;
        auto* counter = GameObject::Create("C")->AddComponent<Counter>();
        counter->Invoke("Ping", 0.5f);
        for (float step : c.steps) {
            world.Step(step);
            EXPECT_EQ(counter->pings, Time::frameCount >= c.frame ? 1 : 0) << "frame " << Time::frameCount;
        }
        EXPECT_EQ(counter->pingFrame, c.frame) << c.steps.size() << " steps";
        Object::DestroyImmediate(&counter->gameObject());
    }
}

TEST_F(MessagesTest, CancelAllFromInsideAndDropOnDestroy) {
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    c->InvokeRepeating("SelfCancel", 0.1f, 0.1f);
    c->InvokeRepeating("Tick", 5.0f, 1.0f);
    world.RunFrames(100, 0.02f);
    EXPECT_EQ(c->ticks, 3);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    c->CancelInvoke();
    EXPECT_FALSE(c->IsInvoking());

    c->InvokeRepeating("Tick", 0.1f, 0.1f);
    c->SetEnabled(false);  // still fires while disabled
    world.RunFrames(10, 0.02f);
    EXPECT_GT(c->ticks, 3);
    Object::Destroy(&c->gameObject());
    world.Step(0.02f);
    EXPECT_EQ(world.invokes().Count(), 0u);
}

TEST_F(MessagesTest, InvokeOfUnknownOperationIsRefusedWithError) {
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    c->Invoke("Nope", 1.0f);
    EXPECT_FALSE(c->IsInvoking());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to Invoke method: Counter.Nope couldn't be called."));
    c->InvokeRepeating("Tick", 0.0f, 0.0f);
    EXPECT_FALSE(c->IsInvoking());
}

}  // namespace
}  // namespace engine::test
