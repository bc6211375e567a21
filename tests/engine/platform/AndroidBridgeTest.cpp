#include <gtest/gtest.h>

#include "PlatformStateGuard.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/AndroidJavaObject.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

class AndroidBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application::platform = RuntimePlatform::Android;
        Application::identifier = "org.example.train";
        AndroidBridge::Reset();
    }
    void TearDown() override { AndroidBridge::Reset(); }

    // What the settings page request does on a device: package URI, intent, start, release all.
    static void OpenApplicationSettings() {
        AndroidJavaClass player(AndroidBridge::PLAYER_CLASS);
        AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
        const std::string package = activity.Call<std::string>("getPackageName");
        AndroidJavaClass uriClass("android.net.Uri");
        AndroidJavaObject uri =
            uriClass.CallStatic<AndroidJavaObject>("fromParts", "package", package, nullptr);
        AndroidJavaObject intent("android.content.Intent", "android.settings.APPLICATION_DETAILS_SETTINGS",
                                 uri);
        intent.Call<AndroidJavaObject>("addCategory", "android.intent.category.DEFAULT");
        intent.Call<AndroidJavaObject>("setFlags", 0x10000000);
        activity.Call("startActivity", intent);
    }

    PlatformStateGuard guard;
};

TEST_F(AndroidBridgeTest, SettingsIntentIsRecordedCallByCallAndEveryObjectReleased) {
    OpenApplicationSettings();

    ASSERT_EQ(AndroidBridge::StartedActivities().size(), 1u);
    const AndroidIntent& sent = AndroidBridge::StartedActivities()[0];
    EXPECT_EQ(sent.action, "android.settings.APPLICATION_DETAILS_SETTINGS");
    EXPECT_EQ(sent.data, "package:org.example.train");
    EXPECT_EQ(sent.categories, (Lines{"android.intent.category.DEFAULT"}));
    EXPECT_EQ(sent.flags, 0x10000000);

    EXPECT_EQ(AndroidBridge::CallLines(),
              (Lines{
                  "Class org.ringline.engine.Player",
                  "GetStatic org.ringline.engine.Player.currentActivity",
                  "Call org.ringline.engine.PlayerActivity#1.getPackageName()",
                  "Class android.net.Uri",
                  "CallStatic android.net.Uri.fromParts(\"package\", \"org.example.train\", null)",
                  "New android.content.Intent#3(\"android.settings.APPLICATION_DETAILS_SETTINGS\", "
                  "android.net.Uri#2)",
                  "Call android.content.Intent#3.addCategory(\"android.intent.category.DEFAULT\")",
                  "Release android.content.Intent#3",
                  "Call android.content.Intent#3.setFlags(268435456)",
                  "Release android.content.Intent#3",
                  "Call org.ringline.engine.PlayerActivity#1.startActivity(android.content.Intent#3)",
                  "Release android.content.Intent#3",
                  "Release android.net.Uri#2",
                  "Release android.net.Uri",
                  "Release org.ringline.engine.PlayerActivity#1",
                  "Release org.ringline.engine.Player",
              }));
    EXPECT_EQ(AndroidBridge::LiveReferences(), 0);
}

TEST_F(AndroidBridgeTest, OffAndroidTheBridgeRefusesAndRecordsTheFailure) {
    Application::platform = RuntimePlatform::LinuxPlayer;
    try {
        AndroidJavaClass player(AndroidBridge::PLAYER_CLASS);
        FAIL() << "created a bridge object off Android";
    } catch (const AndroidJavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.UnsupportedOperationException");
    }
    EXPECT_THROW(AndroidJavaObject("android.content.Intent"), AndroidJavaException);
    ASSERT_EQ(AndroidBridge::Calls().size(), 2u);
    EXPECT_TRUE(AndroidBridge::Calls()[0].failed());
    EXPECT_TRUE(AndroidBridge::Calls()[1].failed());
    EXPECT_TRUE(AndroidBridge::StartedActivities().empty());
    EXPECT_EQ(AndroidBridge::LiveReferences(), 0);
}

TEST_F(AndroidBridgeTest, ReleasedObjectFailsOnEveryUse) {
    AndroidJavaObject intent("android.content.Intent", "android.intent.action.VIEW");
    intent.Dispose();
    intent.Dispose();
    EXPECT_TRUE(intent.released());
    EXPECT_EQ(AndroidBridge::LiveReferences(), 0);
    EXPECT_THROW(intent.Call<std::string>("getAction"), AndroidJavaException);
    EXPECT_THROW(intent.GetStatic<std::int32_t>("FLAG_ACTIVITY_NEW_TASK"), AndroidJavaException);
    AndroidJavaClass player(AndroidBridge::PLAYER_CLASS);
    auto activity = player.GetStatic<AndroidJavaObject>("currentActivity");
    EXPECT_THROW(activity.Call("startActivity", intent), AndroidJavaException);
    EXPECT_TRUE(AndroidBridge::StartedActivities().empty());

    const auto lines = AndroidBridge::CallLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Release android.content.Intent#2"),
              1);  // #1 is the activity
    EXPECT_EQ(lines[2],
              "Call android.content.Intent.getAction() -> java.lang.NullPointerException: the Android object "
              "android.content.Intent was released before 'getAction'");
}

TEST_F(AndroidBridgeTest, MovedObjectIsReleasedOnce) {
    AndroidJavaObject first("android.content.Intent");
    AndroidJavaObject second = std::move(first);
    EXPECT_TRUE(first.released());
    EXPECT_EQ(second.Call<std::int32_t>("getFlags"), 0);
    second = AndroidJavaObject("android.content.Intent", "android.settings.SETTINGS");
    EXPECT_EQ(AndroidBridge::LiveReferences(), 1);
    EXPECT_EQ(second.Call<std::string>("getAction"), "android.settings.SETTINGS");
}

TEST_F(AndroidBridgeTest, UnknownNamesAndWrongArgumentsThrowTheJavaErrors) {
    struct Case {
        const char* expected;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"java.lang.ClassNotFoundException", [] { AndroidJavaClass("android.nope.Missing"); }},
        {"java.lang.NoSuchMethodError", [] { AndroidJavaObject("android.content.Intent", 5); }},
        {"java.lang.NoSuchMethodError",
         [] { AndroidJavaObject("android.content.Intent").Call("setFlags", "not a number"); }},
        {"java.lang.NoSuchMethodError", [] { AndroidJavaObject("android.content.Intent").Call("launch"); }},
        {"java.lang.NoSuchMethodError", [] { AndroidJavaClass("android.net.Uri").Call("parse", "x:y"); }},
        {"java.lang.NoSuchFieldError",
         [] { AndroidJavaClass(AndroidBridge::PLAYER_CLASS).GetStatic<AndroidJavaObject>("activity"); }},
        {"java.lang.NullPointerException",
         [] {
             AndroidJavaClass("android.net.Uri")
                 .CallStatic<AndroidJavaObject>("fromParts", nullptr, "a", "b");
         }},
        {"java.lang.ClassCastException",
         [] { AndroidJavaObject("android.content.Intent").Call<std::string>("getFlags"); }},
        {"java.lang.NullPointerException",
         [] {
             AndroidJavaObject("android.content.Intent").Call<AndroidJavaObject>("getData").Call("toString");
         }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no exception, expected " << c.expected;
        } catch (const AndroidJavaException& e) {
            EXPECT_EQ(e.javaClass(), c.expected) << e.what();
        }
    }
    EXPECT_EQ(AndroidBridge::LiveReferences(), 0);
}

TEST_F(AndroidBridgeTest, StartActivityThatNothingHandlesFails) {
    AndroidJavaClass player(AndroidBridge::PLAYER_CLASS);
    auto activity = player.GetStatic<AndroidJavaObject>("currentActivity");
    AndroidJavaObject intent("android.content.Intent", "org.example.NO_SUCH_ACTION");
    try {
        activity.Call("startActivity", intent);
        FAIL() << "an intent nothing handles was started";
    } catch (const AndroidJavaException& e) {
        EXPECT_EQ(e.javaClass(), "android.content.ActivityNotFoundException");
        EXPECT_STREQ(e.what(),
                     "android.content.ActivityNotFoundException: No Activity found to handle Intent { "
                     "act=org.example.NO_SUCH_ACTION }");
    }
    EXPECT_TRUE(AndroidBridge::StartedActivities().empty());
    EXPECT_TRUE(AndroidBridge::Calls().back().failed());
}

TEST_F(AndroidBridgeTest, TestsCanDefineClassesWithTypedResults) {
    JavaClassDefinition counter("org.example.Counter");
    counter.Constructor({"int"}, [](JavaInstance* self, std::span<const JavaValue> a) {
        self->fields["count"] = a[0];
        return JavaValue();
    });
    counter.Method("add", {"long"}, [](JavaInstance* self, std::span<const JavaValue> a) {
        self->fields["count"] = static_cast<std::int32_t>(self->fields["count"].AsInt() + a[0].AsLong());
        return self->fields["count"];
    });
    counter.Method("half", {}, [](JavaInstance* self, std::span<const JavaValue>) {
        return JavaValue(self->fields["count"].AsInt() / 2.0);
    });
    counter.Method("isEven", {}, [](JavaInstance* self, std::span<const JavaValue>) {
        return JavaValue(self->fields["count"].AsInt() % 2 == 0);
    });
    counter.StaticField("NAME", "counter");
    AndroidBridge::DefineClass(std::move(counter));

    AndroidJavaObject c("org.example.Counter", 3);
    EXPECT_EQ(c.Call<std::int32_t>("add", 4), 7);  // an int argument widens to long
    EXPECT_EQ(c.Call<std::int64_t>("add", std::int64_t{1}), 8);
    EXPECT_DOUBLE_EQ(c.Call<double>("half"), 4.0);
    EXPECT_TRUE(c.Call<bool>("isEven"));
    EXPECT_EQ(c.GetStatic<std::string>("NAME"), "counter");
    EXPECT_EQ(c.Call<std::string>("toString"), "org.example.Counter@2");
}

}  // namespace
}  // namespace engine::test
