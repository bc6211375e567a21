// A tunnel: the hill it runs through (a mesh with a mesh collider, cut open at the portals, since height
// fields cannot have holes), the lined tube with its lamps, portal walls at both ends and one trigger
// volume over the bore for the tunnel view and light switch. The trigger is a box along the chord
// between the portals, wide enough for the bore's bulge, so it holds the whole curved tube and no track
// outside it.
#pragma once

#include <string>
#include <vector>

#include "content/track/Track.h"
#include "content/world/Landscape.h"

namespace engine {
class GameObject;
class Light;
}  // namespace engine

namespace content {

struct TunnelBuilder {
    static constexpr float HALF_WIDTH = 3.3f;   // lining from the track centre
    static constexpr float WALL_HEIGHT = 4.4f;  // above the rail, where the arch begins
    static constexpr float CROWN = 6.6f;
    static constexpr float COVER = 9.0f;  // hill above the rail over the bore, at least

    struct Result {
        engine::GameObject* root = nullptr;
        engine::GameObject* trigger = nullptr;
    };
    // `name` ("LongTunnel") under `parent`; `peak` is how far the hill rises above the land round it.
    static Result Build(engine::GameObject& parent, const std::string& name, const Landscape& land,
                        SplineRange bore, float peak, float spread, std::vector<engine::Light*>& lamps);
};

}  // namespace content
