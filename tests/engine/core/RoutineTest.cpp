#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

class Waiter : public Behaviour {
    RINGLINE_COMPONENT(Waiter)
public:
    std::vector<std::string> steps;
    std::shared_ptr<AsyncOperation> op;

    Routine GameSeconds() {
        steps.push_back("begin");
        co_await WaitForSeconds{1.0f};
        steps.push_back("game");
    }
    Routine RealSeconds() {
        co_await WaitForSecondsRealtime{0.35f};
        steps.push_back("real");
    }
    Routine Frames() {
        co_await NextFrame{};
        steps.push_back("frame1");
        co_await NextFrame{};
        steps.push_back("frame2");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        steps.push_back("end");
    }
    Routine Async() {
        co_await op;
        steps.push_back("async");
    }
    Routine Child() {
        co_await NextFrame{};
        steps.push_back("child");
    }
    Routine Parent() {
        co_await Child();
        steps.push_back("parent");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            steps.push_back("tick");
        }
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    Waiter* w = GameObject::Create("W")->AddComponent<Waiter>();
};

TEST_F(RoutineTest, GameTimeWaitRunsToFirstSuspensionAndFreezesWhenPaused) {
    w->StartCoroutine(w->GameSeconds());
    EXPECT_EQ(w->steps, std::vector<std::string>{"begin"});
    Time::timeScale = 0.0f;
    world.RunFrames(100, 0.02f);
    EXPECT_EQ(w->steps.size(), 1u);
    Time::timeScale = 1.0f;
    world.RunFrames(49, 0.02f);
    EXPECT_EQ(w->steps.size(), 1u);
    world.RunFrames(2, 0.02f);
    EXPECT_EQ(w->steps.back(), "game");
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTimeScale) {
    Time::timeScale = 0.0f;
    w->StartCoroutine(w->RealSeconds());
    world.RunFrames(17, 0.02f);
    EXPECT_TRUE(w->steps.empty());
    world.RunFrames(2, 0.02f);
    EXPECT_EQ(w->steps, std::vector<std::string>{"real"});
}

TEST_F(RoutineTest, FrameEndOfFrameAsyncAndNestedWaits) {
    w->op = std::make_shared<AsyncOperation>();
    w->StartCoroutine(w->Frames());
    w->StartCoroutine(w->EndOfFrame());
    w->StartCoroutine(w->Async());
    w->StartCoroutine(w->Parent());
    EXPECT_TRUE(w->steps.empty());
    world.Step(0.02f);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"frame1", "child", "end"}));
    world.Step(0.02f);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"frame1", "child", "end", "frame2", "parent"}));
    w->op->Complete();
    world.Step(0.02f);
    EXPECT_EQ(w->steps.back(), "async");
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedFromUpdateResumesInTheNextFrame) {
    class Starter : public Behaviour {
        RINGLINE_COMPONENT(Starter)
      public:
        std::vector<std::int64_t> begun, resumed;
        void Update() override {
            if (Time::frameCount == 2) StartCoroutine(OneFrame());
        }
        Routine OneFrame() {
            begun.push_back(Time::frameCount);
            co_await NextFrame{};
            resumed.push_back(Time::frameCount);
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<Starter>();
    world.RunFrames(2, 0.02f);
    EXPECT_EQ(s->begun, std::vector<std::int64_t>{2});
    EXPECT_TRUE(s->resumed.empty());  // the routines ran after Update in frame 2 without it
    world.RunFrames(2, 0.02f);
    EXPECT_EQ(s->resumed, std::vector<std::int64_t>{3});
}

TEST_F(RoutineTest, StopRules) {
    w->StartCoroutine(w->Forever());
    world.RunFrames(2, 0.02f);
    EXPECT_EQ(w->steps.size(), 2u);
    w->SetEnabled(false);  // disabling does not stop routines
    world.Step(0.02f);
    EXPECT_EQ(w->steps.size(), 3u);
    w->gameObject().SetActive(false);  // deactivation does
    w->gameObject().SetActive(true);
    w->SetEnabled(true);
    world.RunFrames(3, 0.02f);
    EXPECT_EQ(w->steps.size(), 3u);

    RoutineHandle h = w->StartCoroutine(w->Forever());
    world.Step(0.02f);
    w->StopCoroutine(h);
    world.Step(0.02f);
    EXPECT_EQ(w->steps.size(), 4u);

    w->StartCoroutine(w->Forever());
    Object::Destroy(&w->gameObject());
    world.Step(0.02f);
    EXPECT_EQ(world.routines().Count(), 0u);
    world.RunFrames(3, 0.02f);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
    LogCapture log;
    w->StartCoroutine(w->Throws());
    world.RunFrames(2, 0.02f);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
    LogCapture log;
    w->gameObject().SetActive(false);
    EXPECT_FALSE(w->StartCoroutine(w->Forever()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace engine::test
