// The world's small palette and its shared materials, built once: every builder takes its colours and
// materials from here so the look stays consistent and objects share materials (they batch).
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace content {

struct Palette {
    using Vec4 = engine::Vec4;
    static constexpr Vec4 GRASS{0.42f, 0.60f, 0.27f, 1};
    static constexpr Vec4 FIELD{0.78f, 0.70f, 0.36f, 1};
    static constexpr Vec4 FIELD_GREEN{0.52f, 0.66f, 0.30f, 1};
    static constexpr Vec4 FOREST_FLOOR{0.28f, 0.44f, 0.22f, 1};
    static constexpr Vec4 SAND{0.86f, 0.72f, 0.48f, 1};
    static constexpr Vec4 ROCK{0.56f, 0.52f, 0.48f, 1};
    static constexpr Vec4 SNOW{0.93f, 0.94f, 0.96f, 1};
    static constexpr Vec4 RIVERBED{0.40f, 0.46f, 0.40f, 1};
    static constexpr Vec4 WATER{0.25f, 0.50f, 0.70f, 1};
    static constexpr Vec4 BALLAST{0.50f, 0.47f, 0.43f, 1};
    static constexpr Vec4 SLEEPER{0.36f, 0.26f, 0.18f, 1};
    static constexpr Vec4 RAIL{0.58f, 0.57f, 0.60f, 1};
    static constexpr Vec4 CONCRETE{0.74f, 0.72f, 0.68f, 1};
    static constexpr Vec4 PLATFORM_EDGE{0.92f, 0.82f, 0.25f, 1};
    static constexpr Vec4 BRICK{0.70f, 0.36f, 0.27f, 1};
    static constexpr Vec4 PLASTER{0.93f, 0.88f, 0.76f, 1};
    static constexpr Vec4 ROOF{0.36f, 0.30f, 0.32f, 1};
    static constexpr Vec4 ROOF_RED{0.64f, 0.24f, 0.20f, 1};
    static constexpr Vec4 WOOD{0.55f, 0.40f, 0.26f, 1};
    static constexpr Vec4 DARK{0.17f, 0.17f, 0.19f, 1};
    static constexpr Vec4 TUNNEL{0.38f, 0.36f, 0.34f, 1};
    static constexpr Vec4 METAL{0.46f, 0.50f, 0.54f, 1};
    static constexpr Vec4 LEAF{0.22f, 0.45f, 0.20f, 1};
    static constexpr Vec4 LEAF_DARK{0.15f, 0.33f, 0.18f, 1};
    static constexpr Vec4 TRUNK{0.40f, 0.28f, 0.18f, 1};
    static constexpr Vec4 CACTUS{0.35f, 0.55f, 0.32f, 1};
    static constexpr Vec4 ROAD{0.32f, 0.32f, 0.34f, 1};
    static constexpr Vec4 WHITE{0.95f, 0.95f, 0.93f, 1};
    static constexpr Vec4 SIGN_BLUE{0.12f, 0.24f, 0.50f, 1};

    // Lit, white, so vertex colours carry the colour: one material for most of the world.
    static std::shared_ptr<engine::Material> VertexColoured();
    static std::shared_ptr<engine::Material> Water();
    static std::shared_ptr<engine::Material> Glass();      // lit windows, glowing at night
    static std::shared_ptr<engine::Material> LampGlow();   // lamp heads
    // The stop points' shared pulsing marker (its alpha is animated by the mission setup).
    static std::shared_ptr<engine::Material> Marker();
};

}  // namespace content
