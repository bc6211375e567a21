// Pictures of each tree prototype seen from the side, drawn on the CPU from its mesh and material into
// one texture, for the camera-facing billboards of far trees. Covered texels carry a dithered alpha in
// 0.5..1 so that, with an alpha cut-out of 0.5, lowering a billboard's vertex alpha dissolves it:
// that is how far trees fade in over the cross-fade length.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/terrain/TreePrototype.h"

namespace engine {

struct TreeBillboardAtlas {
    struct Entry {
        // uvMin is the picture's top left, uvMax its bottom right.
        Vec2 uvMin{0};
        Vec2 uvMax{0};
        // World size of the picture at scale 1, and how far below the tree's base its bottom lies.
        float width = 0;
        float height = 0;
        float bottom = 0;
        bool valid = false;
    };
    std::shared_ptr<Texture> texture;
    std::vector<Entry> entries;

    // One cellWidth × cellHeight picture per prototype, side by side.
    static TreeBillboardAtlas Bake(const std::vector<TreePrototype>& prototypes, int cellWidth = 64,
                                   int cellHeight = 128);
    // Vertex alpha of a billboard faded in by `amount` (0 hidden .. 1 whole).
    static float FadeAlpha(float amount) { return 0.5f + 0.5f * Math::Clamp01(amount); }
};

}  // namespace engine
