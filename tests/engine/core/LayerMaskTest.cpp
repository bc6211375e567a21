#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"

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

}  // namespace
}  // namespace engine::test
