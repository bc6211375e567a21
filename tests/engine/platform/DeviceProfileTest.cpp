#include <gtest/gtest.h>

#include "PlatformStateGuard.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceProfile.h"

namespace engine::test {
namespace {

class DeviceProfileTest : public ::testing::Test {
  protected:
    PlatformStateGuard guard;
};

TEST_F(DeviceProfileTest, EachProfileReportsItsPlatformScreenAndSystem) {
    struct Case {
        const char* name;
        RuntimePlatform platform;
        bool mobile;
        int width, height;
        float dpi;
        DeviceType type;
    };
    const Case cases[] = {
        {"phone", RuntimePlatform::Android, true, 2340, 1080, 401.0f, DeviceType::Handheld},
        {"tablet", RuntimePlatform::Android, true, 2048, 1536, 264.0f, DeviceType::Handheld},
        {"desktop", HostPlatform(), false, 1280, 720, 96.0f, DeviceType::Desktop},
        {"web", RuntimePlatform::WebGLPlayer, false, 1280, 720, 96.0f, DeviceType::Desktop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = DeviceProfile::FromName(c.name);
        ASSERT_TRUE(profile);
        // Start from values no profile uses, so every field must be written by Apply.
        Application::platform = RuntimePlatform::WSAPlayerARM;
        Screen::width = Screen::height = 1;
        SystemInfo::systemMemorySize = SystemInfo::graphicsMemorySize = SystemInfo::processorCount = -1;
        profile->Apply();
        EXPECT_EQ(Application::platform, c.platform);
        EXPECT_EQ(Application::isMobilePlatform(), c.mobile);
        EXPECT_EQ(Screen::width, c.width);
        EXPECT_EQ(Screen::height, c.height);
        EXPECT_FLOAT_EQ(Screen::dpi, c.dpi);
        EXPECT_EQ(SystemInfo::deviceType, c.type);
        EXPECT_EQ(SystemInfo::systemMemorySize, profile->systemMemorySize);
        EXPECT_GT(SystemInfo::systemMemorySize, 0);
        EXPECT_GT(SystemInfo::graphicsMemorySize, 0);
        EXPECT_GE(SystemInfo::processorCount, 1);
    }
}

TEST_F(DeviceProfileTest, DesktopReportsThisMachine) {
    auto desktop = DeviceProfile::FromName("desktop");
    ASSERT_TRUE(desktop);
    EXPECT_EQ(desktop->systemMemorySize, SystemInfo::HostMemoryMegabytes());
    EXPECT_EQ(desktop->processorCount, SystemInfo::HostProcessorCount());
}

TEST_F(DeviceProfileTest, UnknownNameIsAnErrorNamingTheChoices) {
    LogCapture log;
    EXPECT_FALSE(DeviceProfile::FromName("Phone"));
    EXPECT_FALSE(DeviceProfile::FromName(""));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Unknown device profile 'Phone' (phone, tablet, desktop or web)"));
}

TEST_F(DeviceProfileTest, ParsesScreenText) {
    auto full = DeviceProfile::ParseScreen("1920x1080@440");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->width, 1920);
    EXPECT_EQ(full->height, 1080);
    EXPECT_FLOAT_EQ(*full->dpi, 440.0f);

    auto fractional = DeviceProfile::ParseScreen("1536x2048@264.5");
    ASSERT_TRUE(fractional);
    EXPECT_FLOAT_EQ(*fractional->dpi, 264.5f);

    auto noDensity = DeviceProfile::ParseScreen("800x1280");
    ASSERT_TRUE(noDensity);
    EXPECT_EQ(noDensity->width, 800);
    EXPECT_FALSE(noDensity->dpi);

    auto largest = DeviceProfile::ParseScreen("16384x1@2000");
    ASSERT_TRUE(largest);
}

TEST_F(DeviceProfileTest, RefusesMalformedScreenText) {
    const char* bad[] = {"",          "1920",      "x1080@1",        "1920x@1",
                         "0x100@1",   "100x0@1",   "16385x10@1",     "10x10@0",
                         "10x10@-3",  "10x10@abc", "10x10@",         "10x10@2001",
                         "10x10@inf", "10x10@nan", "1920x1080@440x", " 1920x1080@1",
                         "-5x10@1",   "+5x10",     "5x10x20",        "99999999999x10@1",
                         "5X10@1"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(DeviceProfile::ParseScreen(text, &error)) << text;
        EXPECT_NE(error.find(text), std::string::npos) << error;
    }
}

TEST_F(DeviceProfileTest, ScreenOverrideReplacesOnlyTheScreen) {
    auto phone = DeviceProfile::FromName("phone");
    ASSERT_TRUE(phone);
    ASSERT_TRUE(phone->OverrideScreen("1280x720@320"));
    phone->Apply();
    EXPECT_EQ(Screen::width, 1280);
    EXPECT_EQ(Screen::height, 720);
    EXPECT_FLOAT_EQ(Screen::dpi, 320.0f);
    EXPECT_EQ(Application::platform, RuntimePlatform::Android);

    ASSERT_TRUE(phone->OverrideScreen("1000x500"));
    EXPECT_FLOAT_EQ(phone->screenDpi, 320.0f);  // density kept

    LogCapture log;
    EXPECT_FALSE(phone->OverrideScreen("big"));
    EXPECT_EQ(phone->screenWidth, 1000);
    EXPECT_EQ(phone->screenHeight, 500);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(RuntimePlatformTest, MobilePlatformsAndNames) {
    const std::pair<RuntimePlatform, bool> cases[] = {
        {RuntimePlatform::Android, true},        {RuntimePlatform::IPhonePlayer, true},
        {RuntimePlatform::TizenPlayer, true},    {RuntimePlatform::BlackBerryPlayer, true},
        {RuntimePlatform::WP8Player, true},      {RuntimePlatform::LinuxPlayer, false},
        {RuntimePlatform::LinuxEditor, false},   {RuntimePlatform::WindowsPlayer, false},
        {RuntimePlatform::WindowsEditor, false}, {RuntimePlatform::OSXPlayer, false},
        {RuntimePlatform::OSXEditor, false},     {RuntimePlatform::WebGLPlayer, false},
        {RuntimePlatform::WSAPlayerX86, false},  {RuntimePlatform::WSAPlayerX64, false},
        {RuntimePlatform::WSAPlayerARM, false},
    };
    for (auto [platform, mobile] : cases) {
        const std::string_view name = PlatformName(platform);
        EXPECT_EQ(IsMobilePlatform(platform), mobile) << name;
        EXPECT_EQ(PlatformFromName(name), platform) << name;
    }
    EXPECT_FALSE(PlatformFromName("android"));
}

}  // namespace
}  // namespace engine::test
