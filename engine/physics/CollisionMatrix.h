// Which layers collide with which (GameObject::layer, 0..31). Every pair collides until told
// otherwise. The physics world owns one; Physics::IgnoreLayerCollision edits it.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class CollisionMatrix {
  public:
    static constexpr int LAYERS = 32;

    CollisionMatrix() { masks.fill(~0u); }

    // Layers outside 0..31 collide with nothing.
    static bool Valid(int layer) { return layer >= 0 && layer < LAYERS; }
    static std::uint32_t Bit(int layer) { return Valid(layer) ? (1u << layer) : 0u; }

    void SetCollides(int a, int b, bool collides);
    bool Collides(int a, int b) const { return Valid(a) && Valid(b) && (masks[a] & (1u << b)) != 0; }
    // The layers that collide with this one.
    std::uint32_t Mask(int layer) const { return Valid(layer) ? masks[layer] : 0u; }

  private:
    std::array<std::uint32_t, LAYERS> masks;
};

}  // namespace engine
