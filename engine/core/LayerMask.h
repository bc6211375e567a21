// Names of the 32 object layers and bit masks over them. Cameras draw only the layers in their culling
// mask; scene utilities move objects between layers by name. Layers 0-7 are built in, 8-31 are named by
// content.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
  public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr int FIRST_USER_LAYER = 8;
    static constexpr std::uint32_t EVERYTHING = 0xFFFFFFFFu;

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Bits of the named layers; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Names a user layer (8-31); false with a logged error for a built-in or out-of-range layer.
    static bool SetLayerName(int layer, std::string name);
    static bool Contains(std::uint32_t mask, int layer) {
        return layer >= 0 && layer < LAYER_COUNT && (mask & (1u << layer)) != 0;
    }
    static void ResetUserLayers();
};

}  // namespace engine
