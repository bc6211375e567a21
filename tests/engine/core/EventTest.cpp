#include <gtest/gtest.h>

#include "engine/core/Event.h"

namespace engine::test {
namespace {

TEST(EventTest, RaisesInSubscriptionOrderAndEmptyDoesNothing) {
    Event<int> e;
    e.Raise(1);
    std::vector<int> calls;
    e.Add([&](int v) { calls.push_back(v * 10 + 1); });
    e.Add([&](int v) { calls.push_back(v * 10 + 2); });
    e.Raise(3);
    EXPECT_EQ(calls, (std::vector<int>{31, 32}));
}

TEST(EventTest, HandlersRemovingThemselvesOrOthersWhileRaised) {
    Event<> e;
    std::vector<std::string> calls;
    EventHandle a, b, c;
    a = e.Add([&] {
        calls.push_back("a");
        e.Remove(a);  // itself
    });
    b = e.Add([&] {
        calls.push_back("b");
        e.Remove(c);  // a later one: not called any more
        e.Add([&] { calls.push_back("late"); });
    });
    c = e.Add([&] { calls.push_back("c"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "late"}));
    e.Remove(b);
    e.Remove(b);  // twice is harmless
    EXPECT_EQ(e.Count(), 2u);
}

TEST(EventTest, NestedRaiseAndClearInsideHandler) {
    Event<int> e;
    int depth = 0, calls = 0;
    e.Add([&](int n) {
        ++calls;
        if (n > 0) {
            ++depth;
            e.Raise(n - 1);
        }
    });
    e.Raise(3);
    EXPECT_EQ(calls, 4);
    e.Add([&](int) { e.Clear(); });
    e.Raise(0);
    EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace engine::test
