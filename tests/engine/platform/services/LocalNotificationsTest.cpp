#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/services/LocalNotifications.h"

namespace engine::test {
namespace {

LocalNotification Note(int id, double delay, std::string title) {
    LocalNotification n;
    n.id = id;
    n.delaySeconds = delay;
    n.title = std::move(title);
    n.message = "text";
    return n;
}

class LocalNotificationsTest : public ::testing::Test {
  protected:
    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) world.Step(0.1f);
    }
    std::vector<std::string> DeliveredTitles() const {
        std::vector<std::string> titles;
        for (const auto& n : notes.Delivered()) titles.push_back(n.title);
        return titles;
    }
    World world;
    LocalNotifications& notes = world.Get<LocalNotifications>();
};

TEST_F(LocalNotificationsTest, KeptWithTheirDueTimeAndDeliveredInOrderAsToasts) {
    ASSERT_TRUE(notes.Schedule(Note(1, 5.0, "later")));
    ASSERT_TRUE(notes.Schedule(Note(2, 1.0, "soon")));
    ASSERT_TRUE(notes.Schedule(Note(3, 1.0, "soon too")));
    ASSERT_EQ(notes.Pending().size(), 3u);
    EXPECT_DOUBLE_EQ(notes.Pending()[0].dueTime, 5.0);
    int raised = 0;
    notes.onDelivered().Add([&](const LocalNotification&) { ++raised; });

    Advance(0.9);
    EXPECT_TRUE(notes.Delivered().empty());
    EXPECT_EQ(notes.toast(), nullptr);
    Advance(0.2);
    EXPECT_EQ(DeliveredTitles(), (std::vector<std::string>{"soon", "soon too"}));
    EXPECT_EQ(raised, 2);
    ASSERT_NE(notes.toast(), nullptr);
    EXPECT_EQ(notes.toast()->title, "soon");
    EXPECT_EQ(notes.Pending().size(), 1u);

    // Toasts follow one another, each for its few seconds.
    Advance(LocalNotifications::TOAST_SECONDS);
    ASSERT_NE(notes.toast(), nullptr);
    EXPECT_EQ(notes.toast()->title, "soon too");
    Advance(LocalNotifications::TOAST_SECONDS);
    EXPECT_EQ(DeliveredTitles(), (std::vector<std::string>{"soon", "soon too", "later"}));
    ASSERT_NE(notes.toast(), nullptr);  // delivered at 5 s, shown once the queue reached it
    EXPECT_EQ(notes.toast()->title, "later");
    Advance(LocalNotifications::TOAST_SECONDS);
    EXPECT_EQ(notes.toast(), nullptr);
}

TEST_F(LocalNotificationsTest, SameIdReplacesAndCancelRemoves) {
    notes.Schedule(Note(7, 60.0, "first"));
    notes.Schedule(Note(7, 2.0, "second"));
    notes.Schedule(Note(8, 2.0, "other"));
    notes.Schedule(Note(9, 2.0, "third"));
    ASSERT_EQ(notes.Pending().size(), 3u);
    EXPECT_TRUE(notes.Cancel(8));
    EXPECT_FALSE(notes.Cancel(8));
    Advance(3.0);
    EXPECT_EQ(DeliveredTitles(), (std::vector<std::string>{"second", "third"}));
    notes.Schedule(Note(10, 1.0, "dropped"));
    notes.CancelAll();
    Advance(2.0);
    EXPECT_EQ(notes.Delivered().size(), 2u);
}

TEST_F(LocalNotificationsTest, DelayThatIsNotANumberIsRefused) {
    LogCapture log;
    EXPECT_FALSE(notes.Schedule(Note(1, std::nan(""), "bad")));
    EXPECT_FALSE(notes.Schedule(Note(2, std::numeric_limits<double>::infinity(), "bad")));
    EXPECT_TRUE(notes.Schedule(Note(3, -5.0, "past")));  // already due: shown on the next frame
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    Advance(0.1);
    EXPECT_EQ(DeliveredTitles(), (std::vector<std::string>{"past"}));
}

}  // namespace
}  // namespace engine::test
