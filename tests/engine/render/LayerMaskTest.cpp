#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/LayerMask.h"
#include "engine/render/Texture.h"

namespace engine::test {
namespace {

TEST(LayerMaskTest, BuiltInAndUserLayersByName) {
    LayerMask::ResetUserLayers();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Minimap"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(9, "Minimap"));
    EXPECT_EQ(LayerMask::NameToLayer("Minimap"), 9);
    EXPECT_EQ(LayerMask::LayerToName(9), "Minimap");
    EXPECT_EQ(LayerMask::GetMask({"Default", "Minimap", "Nope"}), (1u << 0) | (1u << 9));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_TRUE(LayerMask::Contains(1u << 9, 9));
    EXPECT_FALSE(LayerMask::Contains(~0u, 32));

    LogCapture log;
    EXPECT_FALSE(LayerMask::SetLayerName(5, "Mine"));
    EXPECT_FALSE(LayerMask::SetLayerName(10, "Minimap"));
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"LayerMask: layer 5 is not a user layer (8-31)",
                                        "LayerMask: the name \"Minimap\" already belongs to layer 9"}));
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    LayerMask::ResetUserLayers();
}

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
