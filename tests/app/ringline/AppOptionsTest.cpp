#include <gtest/gtest.h>

#include "app/ringline/AppOptions.h"

namespace ringline {
namespace {

TEST(AppOptionsTest, AcceptsEveryFlag) {
    auto r = AppOptions::Parse({"--headless", "--frames", "120", "--seconds=2.5", "--fixed-frame-time", "0.02",
                                "--prefs", "/tmp/x.dat", "--device", "phone", "--scene", "LoadingScene",
                                "--screen", "1920x1080@440", "--offscreen", "--screenshot", "a.png"});
    ASSERT_TRUE(r.options) << r.error;
    const AppOptions& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.offscreen);
    EXPECT_EQ(o.frames.value(), 120);
    EXPECT_DOUBLE_EQ(o.seconds.value(), 2.5);
    EXPECT_DOUBLE_EQ(o.fixedFrameTime.value(), 0.02);
    EXPECT_EQ(o.prefsPath.value(), "/tmp/x.dat");
    EXPECT_EQ(o.device, "phone");
    EXPECT_EQ(o.scene.value(), "LoadingScene");
    EXPECT_EQ(o.screen.value(), "1920x1080@440");
    EXPECT_EQ(o.screenshot.value(), "a.png");
}

TEST(AppOptionsTest, RefusesUnknownFlagsAndBadValuesWithOneLine) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "12x"},
        {"--seconds", "nan"},
        {"--fixed-frame-time", "0"},
        {"--device", "fridge"},
        {"--screen", "100x@3"},
        {"--headless=yes"},
        {"extra"},
        {"--prefs", ""},
        {"--screen", "99999x10@1"},
        {"--fixed-frame-time", "1.0001"},
        {"--fixed-frame-time=-0.02"},
    };
    for (const auto& args : bad) {
        auto r = AppOptions::Parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
        EXPECT_EQ(r.error.rfind("ringline: ", 0), 0u);
    }
}

TEST(AppOptionsTest, AcceptsTheBoundsTheHelpNames) {
    struct Case {
        std::vector<std::string> args;
        double fixedFrameTime;
    };
    const Case cases[] = {
        {{"--fixed-frame-time", "1"}, 1.0},  // "at most 1"
        {{"--fixed-frame-time=1.0"}, 1.0},
        {{"--fixed-frame-time", "0.0001"}, 0.0001},
    };
    for (const Case& c : cases) {
        auto r = AppOptions::Parse(c.args);
        ASSERT_TRUE(r.options) << c.args[0] << ": " << r.error;
        EXPECT_DOUBLE_EQ(r.options->fixedFrameTime.value(), c.fixedFrameTime);
    }
    EXPECT_NE(AppOptions::Usage().find("--fixed-frame-time"), std::string::npos);
    auto zero = AppOptions::Parse({"--frames", "0", "--seconds", "0"});
    ASSERT_TRUE(zero.options) << zero.error;
    EXPECT_EQ(zero.options->frames.value(), 0);
    EXPECT_EQ(zero.options->seconds.value(), 0.0);
}

}  // namespace
}  // namespace ringline
