#include "services/notifications/VaroLocalNotification.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/services/LocalNotifications.h"

namespace ringline::test {
namespace {

class VaroLocalNotificationTest : public ::testing::Test {
  protected:
    VaroLocalNotificationTest()
        : service(engine::GameObject::Create("Services")->AddComponent<VaroLocalNotification>()) {}

    const engine::LocalNotification& OnlyPending() {
        const auto& pending = engine::LocalNotifications::Current().Pending();
        EXPECT_EQ(pending.size(), 1u);
        return pending.back().notification;
    }
    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) world.Step(0.1f);
    }

    engine::World world;
    engine::LogCapture log;
    VaroLocalNotification* service;
};

TEST_F(VaroLocalNotificationTest, SendNotificationUsesTheCallersIdAndTheHouseStyle) {
    service->SendNotification(7, 60, "Fuel", "Your tank is full");
    const engine::LocalNotification& n = OnlyPending();
    EXPECT_EQ(n.id, 7);
    EXPECT_DOUBLE_EQ(n.delaySeconds * 1000.0, 60000.0);
    EXPECT_EQ(n.title, "Fuel");
    EXPECT_EQ(n.message, "Your tank is full");
    EXPECT_EQ(n.ticker, "Ticker");
    EXPECT_EQ(n.largeIcon, "app_icon");
    EXPECT_EQ(n.smallIcon, "anp_bell");
    EXPECT_TRUE(n.sound && n.vibrate && n.light);
    EXPECT_EQ(VaroLocalNotification::ColotToInt(n.smallIconColor), 0xFF4444);
    EXPECT_FLOAT_EQ(n.smallIconColor.w, 1.0f);
}

TEST_F(VaroLocalNotificationTest, DemonstrationSchedulesAreDeliveredAfterFiveSeconds) {
    service->ScheduleSimple();
    service->ScheduleNormal();
    const auto& pending = engine::LocalNotifications::Current().Pending();
    ASSERT_EQ(pending.size(), 2u);
    const engine::LocalNotification& simple = pending[0].notification;
    EXPECT_EQ(simple.title, "Simple notification");
    EXPECT_EQ(simple.message, "Customize icon and color");
    EXPECT_EQ(simple.ticker, simple.message);
    EXPECT_EQ(simple.smallIcon, "anp_bell");
    EXPECT_EQ(simple.largeIcon, "");
    EXPECT_EQ(simple.smallIconColor, engine::Vec4(1.0f, 0.3f, 0.15f, 1.0f));
    EXPECT_DOUBLE_EQ(simple.delaySeconds, 5.0);
    const engine::LocalNotification& normal = pending[1].notification;
    EXPECT_EQ(normal.title, "Notification");
    EXPECT_EQ(normal.ticker, "Notification with app icon");
    EXPECT_EQ(normal.smallIcon, "anp_message");
    EXPECT_EQ(normal.largeIcon, "app_icon");
    EXPECT_EQ(normal.smallIconColor, engine::Vec4(0.0f, 0.6f, 1.0f, 1.0f));

    Advance(4.8);
    EXPECT_TRUE(engine::LocalNotifications::Current().Delivered().empty());
    Advance(0.4);
    EXPECT_EQ(engine::LocalNotifications::Current().Delivered().size(), 2u);
    ASSERT_NE(engine::LocalNotifications::Current().toast(), nullptr);
    EXPECT_EQ(engine::LocalNotifications::Current().toast()->title, "Simple notification");
}

TEST_F(VaroLocalNotificationTest, SendDrawsIdsInRangeAndSendCustomKeepsTheRequest) {
    std::set<std::int32_t> ids;
    for (int i = 0; i < 20; ++i) {
        const std::int32_t id = service->Send(std::chrono::seconds(1), "t", "m", engine::Vec4(0.0f),
                                              static_cast<NotificationIcon>(i % 6));
        EXPECT_GE(id, 0);
        EXPECT_LT(id, std::numeric_limits<std::int32_t>::max());
        ids.insert(id);
    }
    EXPECT_GT(ids.size(), 1u);  // random, not a fixed number

    NotificationParams params;
    params.Id = 1234;
    params.Delay = std::chrono::milliseconds(2500);
    params.Title = "Custom";
    params.Sound = false;
    params.SmallIcon = NotificationIcon::Star;
    params.LargeIcon = "big";
    engine::LocalNotifications::Current().CancelAll();
    EXPECT_EQ(service->SendCustom(params), 1234);
    const engine::LocalNotification& n = OnlyPending();
    EXPECT_DOUBLE_EQ(n.delaySeconds, 2.5);
    EXPECT_FALSE(n.sound);
    EXPECT_TRUE(n.vibrate);
    EXPECT_EQ(n.smallIcon, "anp_star");
    EXPECT_EQ(n.largeIcon, "big");
}

TEST_F(VaroLocalNotificationTest, CancelRemovesPendingRequests) {
    service->SendNotification(1, 10, "a", "a");
    service->SendNotification(2, 10, "b", "b");
    service->Cancel(1);
    ASSERT_EQ(OnlyPending().id, 2);
    service->Cancel(99);  // unknown ids are ignored
    service->CancelAllNonStatic();
    EXPECT_TRUE(engine::LocalNotifications::Current().Pending().empty());
}

TEST_F(VaroLocalNotificationTest, AnOutOfRangeDelayIsHeldAtTheLongestOneAndNeverWrapsIntoThePast) {
    service->SendNotification(3, std::numeric_limits<std::int64_t>::max(), "far", "future");
    EXPECT_GT(OnlyPending().delaySeconds, 1e15);
    service->SendNotification(3, -5, "now", "past");  // same id replaces; a past delay shows at once
    Advance(0.2);
    ASSERT_EQ(engine::LocalNotifications::Current().Delivered().size(), 1u);
    EXPECT_EQ(engine::LocalNotifications::Current().Delivered()[0].title, "now");
}

TEST(VaroLocalNotificationColourTest, ColoursPackAsRgbWithoutAlpha) {
    struct Case {
        engine::Vec4 colour;
        std::int32_t packed;
    };
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFFFF},
        {{1.0f, 0.0f, 0.0f, 0.5f}, 0xFF0000},
        {{0.0f, 0.0f, 0.0f, 1.0f}, 0x000000},
        {{0.0f, 0.6f, 1.0f, 1.0f}, 0x0099FF},
        {{1.0f, 0.3f, 0.15f, 0.0f}, 0xFF4D26},  // rounded, not truncated
        {{2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f}, 0xFF0000},
    };
    for (const Case& c : cases) EXPECT_EQ(VaroLocalNotification::ColotToInt(c.colour), c.packed);
}

TEST(VaroLocalNotificationIconTest, IconNamesAreLowerCaseWithThePrefix) {
    const std::pair<NotificationIcon, const char*> names[] = {
        {NotificationIcon::Bell, "anp_bell"},       {NotificationIcon::Clock, "anp_clock"},
        {NotificationIcon::Event, "anp_event"},     {NotificationIcon::Heart, "anp_heart"},
        {NotificationIcon::Message, "anp_message"}, {NotificationIcon::Star, "anp_star"},
    };
    for (const auto& [icon, name] : names) EXPECT_EQ(VaroLocalNotification::GetSmallIconName(icon), name);
    EXPECT_EQ(VaroLocalNotification::GetSmallIconName(static_cast<NotificationIcon>(9)), "anp_9");
}

}  // namespace
}  // namespace ringline::test
