// The low-poly pieces of the EngineDemo scene, built once in code from the world's palette: two tree
// kinds, a windmill with its rotor, a cottage with a chimney, a tunnel portal with its bore and lamp, and
// a short length of track. The scene and the game-like benchmark place them.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/terrain/TreePrototype.h"

namespace content {

class EngineDemoArt {
  public:
    // Pine and broadleaf, base at y = 0, vertex coloured.
    static std::vector<engine::TreePrototype> TreeKinds();

    // A tower with a cap and a child "Rotor" (four sails) that turns about its local Z, facing -Z;
    // an Animation on the returned object keeps it turning at `turnsPerMinute`.
    static constexpr float WINDMILL_HUB_HEIGHT = 13.0f;
    static engine::GameObject* Windmill(engine::GameObject* parent, float turnsPerMinute);

    // A cottage facing -Z whose chimney top is CottageChimneyTop() above its origin; `steam` puts a
    // rising steam plume on it.
    static engine::GameObject* Cottage(engine::GameObject* parent, bool steam);
    static engine::Vec3 CottageChimneyTop();

    // A portal facade facing -Z with its bore running `depth` metres along +Z, and a spot lamp over the
    // mouth shining down into it (child "Portal Lamp" holds the Light).
    static constexpr float BORE_HALF_WIDTH = 3.3f;
    static constexpr float BORE_CROWN = 6.6f;
    static constexpr float PORTAL_HALF_WIDTH = 9.0f;
    static constexpr float PORTAL_HEIGHT = 11.0f;
    static engine::GameObject* TunnelPortal(engine::GameObject* parent, float depth);

    // Ballast and two rails from the origin along +Z for `length` metres.
    static engine::GameObject* StraightTrack(engine::GameObject* parent, float length);

    // The steam plume on its own object: rises, grows and fades, in world space.
    static engine::GameObject* SteamPlume(engine::GameObject* parent, std::uint32_t seed);
};

}  // namespace content
