#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine::test {
namespace {

TEST(TextureTest, BadPixelsAndBadFilesAreReportedNotFatal) {
    LogCapture log;
    Texture wrong(4, 4, std::vector<std::uint8_t>(10));
    EXPECT_EQ(wrong.width(), 1);
    EXPECT_EQ(wrong.GetPixel(0, 0), Vec4(1, 0, 1, 1));
    EXPECT_EQ(Texture::Decode({1, 2, 3, 4}, "junk.png"), nullptr);
    EXPECT_EQ(Texture::Load("/nonexistent/file.png"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    auto t = Texture::Solid(2, 2, {0, 0, 0, 1});
    t->SetPixel(1, 0, {1, 0.5f, 0, 1});
    t->SetPixel(5, 5, {1, 1, 1, 1});  // outside: ignored
    EXPECT_NEAR(t->GetPixel(1, 0).y, 0.5f, 0.01f);
    EXPECT_EQ(t->pixels()[4], 255);
}

}  // namespace
}  // namespace engine::test
