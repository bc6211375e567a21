// How a surface looks: colour with alpha (blended when alpha < 1), optional texture, lit or unlit.
// Shared between renderers through shared_ptr, so changing one shared material changes every user.
#pragma once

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

    bool transparent() const { return forceTransparent || color.w < 1.0f; }
    std::uint64_t id() const { return materialId; }

  private:
    std::uint64_t materialId;
};

}  // namespace engine
