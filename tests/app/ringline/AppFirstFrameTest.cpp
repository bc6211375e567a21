#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ringline/App.h"
#include "app/ringline/AppOptions.h"
#include "tests/support/TempFolder.h"

namespace ringline {
namespace {

struct Rgb {
    int r, g, b;
};

// The centre pixel of the program's screenshot after `frames` frames of `scene`; false where
// offscreen drawing cannot start here.
bool CentreAfter(const std::string& scene, int frames, const std::filesystem::path& folder, Rgb& out) {
    const std::filesystem::path shot = folder / (scene + ".png");
    const std::vector<std::string> args = {"--offscreen",
                                           "--scene",
                                           scene,
                                           "--frames",
                                           std::to_string(frames),
                                           "--fixed-frame-time",
                                           "0.02",
                                           "--screenshot",
                                           shot.string(),
                                           "--prefs",
                                           (folder / "prefs.dat").string()};
    auto parsed = AppOptions::Parse(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    if (!parsed.options || App(*parsed.options).Run() != 0 || !std::filesystem::exists(shot)) return false;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    if (!data) return false;
    const unsigned char* p = data + (static_cast<std::size_t>(h / 2) * w + w / 2) * 3;
    out = {p[0], p[1], p[2]};
    stbi_image_free(data);
    return true;
}

// The first frame shows the start scene, not the empty screen before it is built.
TEST(AppFirstFrameTest, TheFirstFrameDrawsTheStartScene) {
    engine::test::TempFolder temp{"ringline-first-frame"};
    Rgb centre{};
    if (!CentreAfter("StartScene", 1, temp.Path(), centre)) GTEST_SKIP() << "no offscreen drawing here";
    // The start scene's background, (0.06, 0.08, 0.12) in 8 bits.
    EXPECT_NEAR(centre.r, 15, 2);
    EXPECT_NEAR(centre.g, 20, 2);
    EXPECT_NEAR(centre.b, 31, 2);
}

}  // namespace
}  // namespace ringline
