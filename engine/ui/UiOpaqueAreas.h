// Finds the screen boxes a frame's UI covers with fully opaque pixels: axis-aligned quads of opaque colour
// whose texels (with the filter's reach) are all opaque. The renderer skips shading the scene there.
#pragma once

#include <cstdint>
#include <array>
#include <map>
#include <vector>

#include "engine/render/RenderStats.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Texture;

class UiOpaqueAreas {
  public:
    // Boxes smaller than this on either side are left out: not worth a clear each.
    static constexpr int MIN_SIDE = 8;
    static constexpr std::size_t MAX_BOXES = 64;

    // Boxes in screen pixels from the bottom left, scaled from the list's screen to width x height, largest
    // first, only whole pixels inside the quads.
    void Find(const UiDrawList& list, int width, int height, std::vector<PixelBox>& out);

  private:
    bool OpaqueTexels(const Texture& texture, Vec2 uvMin, Vec2 uvMax, float texelsPerPixel);
    // Results of texel scans by texture, version and texel box: the same sprites come back every frame.
    using ScanKey = std::array<std::uint64_t, 3>;
    std::map<ScanKey, bool> scans;
};

}  // namespace engine
