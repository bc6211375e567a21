// Which compiled variant of the lit shader a draw uses: light counts as constants and the features the
// material and the frame need. The GL renderer compiles each on first use and keeps it.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct LitVariant {
    int directional = 0;
    int point = 0;
    int spot = 0;
    bool lit = true;
    bool texture = false;
    bool fog = false;
    // The sun's shadow map darkens directional light 0.
    bool shadow = false;
    bool specular = false;
    bool cutout = false;
    bool splat = false;
    // Lit per vertex: only with no shadow, no specular, no point or spot light and one-sided faces.
    bool vertexLit = false;

    // Unique per variant (counts stay below 16).
    std::uint32_t Key() const {
        return static_cast<std::uint32_t>(directional) | static_cast<std::uint32_t>(point) << 4 |
               static_cast<std::uint32_t>(spot) << 8 | (lit ? 1u : 0u) << 12 | (texture ? 1u : 0u) << 13 |
               (fog ? 1u : 0u) << 14 | (shadow ? 1u : 0u) << 15 | (specular ? 1u : 0u) << 16 |
               (cutout ? 1u : 0u) << 17 | (splat ? 1u : 0u) << 18 | (vertexLit ? 1u : 0u) << 19;
    }
    // The #define lines that select it in the shader sources.
    std::string Defines() const {
        std::string d = "#define DIRECTIONAL_COUNT " + std::to_string(lit ? directional : 0) +
                        "\n#define POINT_COUNT " + std::to_string(lit ? point : 0) + "\n#define SPOT_COUNT " +
                        std::to_string(lit ? spot : 0) + "\n";
        if (lit) d += "#define LIT\n";
        if (texture) d += "#define TEXTURE\n";
        if (fog) d += "#define FOG\n";
        if (lit && shadow) d += "#define SHADOW\n";
        if (lit && specular) d += "#define SPECULAR\n";
        if (cutout) d += "#define CUTOUT\n";
        if (splat) d += "#define SPLAT\n";
        if (vertexLit && !(lit && (shadow || specular || point > 0 || spot > 0))) d += "#define VERTEX_LIT\n";
        return d;
    }
};

}  // namespace engine
