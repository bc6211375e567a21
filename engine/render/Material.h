// How a surface looks: colour with alpha (blended when alpha < 1, or cut out), optional texture or terrain
// layers, lit or unlit, emission and the sun's highlight.
// Shared between renderers through shared_ptr, so changing one shared material changes every user.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
  public:
    enum class Shading { Lit, Unlit };

    explicit Material(Vec4 color = {1, 1, 1, 1}, std::string name = {});
    // A copy is a separate material (its own id) with the same settings.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    static std::shared_ptr<Material> Create(Vec4 color = {1, 1, 1, 1}, std::string name = {}) {
        return std::make_shared<Material>(color, std::move(name));
    }

    std::string name;
    // Multiplies the texture and the vertex colours.
    Vec4 color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    Shading shading = Shading::Lit;
    // Draw both faces (thin planes, tubes seen from inside and out).
    bool doubleSided = false;
    bool receivesFog = true;
    // Forces blending even at full alpha (fading objects keep their draw order).
    bool forceTransparent = false;

    // Added after lighting, so neither lights nor shadows change it (lamps, lit windows, marker glow); fog
    // still covers it with distance.
    Vec3 emission{0, 0, 0};
    // Sun highlight strength (0 = matt) and how tight it is (0..1).
    float specular = 0.0f;
    float smoothness = 0.5f;
    // Above 0: fragments whose alpha is below it are dropped and the rest drawn opaque (foliage, fences).
    float alphaCutoff = 0.0f;

    // Terrain layer blending: with a control texture set, up to four layer textures are mixed by its
    // RGBA weights; layer i repeats splatTiling[i] times across the mesh's 0..1 texture coordinates.
    std::shared_ptr<Texture> splatControl;
    std::array<std::shared_ptr<Texture>, 4> splatLayers{};
    std::array<Vec2, 4> splatTiling{Vec2{1, 1}, Vec2{1, 1}, Vec2{1, 1}, Vec2{1, 1}};

    bool transparent() const { return alphaCutoff <= 0.0f && (forceTransparent || color.w < 1.0f); }
    std::uint64_t id() const { return materialId; }

  private:
    std::uint64_t materialId;
};

}  // namespace engine
