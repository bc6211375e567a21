#include <gtest/gtest.h>

#include <vector>

#include "PlatformStateGuard.h"
#include "engine/platform/QualitySettings.h"

namespace engine::test {
namespace {

TEST(QualitySettingsTest, StartsOnTheFallbackLevel) {
    // The other tests put the level back, so this holds in any order.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::FALLBACK_LEVEL);
    EXPECT_EQ(QualitySettings::antiAliasing, QualitySettings::Current().antiAliasing);
}

TEST(QualitySettingsTest, LevelChangesReachListenersClampedWithTheLevelsValues) {
    PlatformStateGuard guard;
    std::vector<int> heard;
    auto handle = QualitySettings::changed().Add([&](int level) { heard.push_back(level); });
    const std::pair<int, int> cases[] = {{0, 0}, {5, 5}, {-3, 0}, {9, 6}, {3, 3}};
    for (auto [asked, got] : cases) {
        QualitySettings::SetQualityLevel(asked, true);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), got);
        EXPECT_EQ(QualitySettings::Current().name, QualitySettings::Levels()[got].name);
        EXPECT_EQ(QualitySettings::antiAliasing, QualitySettings::Levels()[got].antiAliasing);
    }
    QualitySettings::changed().Remove(handle);
    EXPECT_EQ(heard, (std::vector<int>{0, 5, 0, 6, 3}));
}

TEST(QualitySettingsTest, AntiAliasingWaitsForAnExpensiveApply) {
    PlatformStateGuard guard;
    QualitySettings::SetQualityLevel(0, true);
    ASSERT_EQ(QualitySettings::antiAliasing, 0);
    QualitySettings::SetQualityLevel(6, false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 6);
    EXPECT_EQ(QualitySettings::antiAliasing, 0);
    EXPECT_FALSE(QualitySettings::lastApplyExpensive);
    QualitySettings::SetQualityLevel(6, true);
    EXPECT_EQ(QualitySettings::antiAliasing, QualitySettings::Levels()[6].antiAliasing);
}

TEST(QualitySettingsTest, LevelsAreNamedAndGrowInCost) {
    const auto& levels = QualitySettings::Levels();
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_FALSE(levels[i].name.empty());
        EXPECT_NE(levels[i].name, levels[i - 1].name);
        EXPECT_GE(levels[i].antiAliasing, levels[i - 1].antiAliasing);
        EXPECT_GE(levels[i].shadowDistance, levels[i - 1].shadowDistance);
        EXPECT_GE(levels[i].drawDistanceScale, levels[i - 1].drawDistanceScale);
        EXPECT_LE(levels[i].textureLimit, levels[i - 1].textureLimit);
        EXPECT_GE(levels[i].handheldShadowDistance, levels[i - 1].handheldShadowDistance);
    }
}

TEST(QualitySettingsTest, HandheldsDrawNoShadowsUpToTheLevelThePhonePicks) {
    PlatformStateGuard guard;
    struct Case {
        RuntimePlatform platform;
        int level;
        float shadows;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, 0, 0.0f},         {RuntimePlatform::Android, 5, 0.0f},
        {RuntimePlatform::IPhonePlayer, 3, 0.0f},    {RuntimePlatform::Android, 6, 70.0f},
        {RuntimePlatform::LinuxPlayer, 4, 100.0f},   {RuntimePlatform::LinuxPlayer, 5, 150.0f},
        {RuntimePlatform::WindowsPlayer, 1, 20.0f},
    };
    for (const Case& c : cases) {
        Application::platform = c.platform;
        QualitySettings::SetQualityLevel(c.level, true);
        EXPECT_FLOAT_EQ(QualitySettings::ShadowDistance(), c.shadows) << c.level;
    }
}

TEST(QualitySettingsTest, HandheldsLimitTheLocalLightsPerObjectDesktopsDoNot) {
    PlatformStateGuard guard;
    const std::pair<int, int> handheld[] = {{0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 4}};
    Application::platform = RuntimePlatform::Android;
    for (auto [level, limit] : handheld) {
        QualitySettings::SetQualityLevel(level, true);
        EXPECT_EQ(QualitySettings::LocalLightLimit(), limit) << level;
    }
    Application::platform = RuntimePlatform::LinuxPlayer;
    QualitySettings::SetQualityLevel(0, true);
    EXPECT_EQ(QualitySettings::LocalLightLimit(), -1);
}

}  // namespace
}  // namespace engine::test
