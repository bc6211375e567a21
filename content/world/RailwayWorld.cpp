/*
 * Assembles the railway scene in dependency order and returns handles to the parts that callers
 * need later. The spline comes first because track, landscape and structures are all placed from
 * it. Tunnel and station builders append their lamps to the handles, and the light budget then
 * takes both lists. Sun and view distance are set last, since both calls need that budget.
 */
#include "content/world/RailwayWorld.h"

#include <cstdlib>
#include <string_view>

#include "content/track/Track.h"
#include "content/track/TrackLayers.h"
#include "content/world/BridgeBuilder.h"
#include "content/world/Ground.h"
#include "content/world/GroundTreePlanter.h"
#include "content/world/Landscape.h"
#include "content/world/LightAndTreeBudget.h"
#include "content/world/PropBuilder.h"
#include "content/world/RingLine.h"
#include "content/world/StationBuilder.h"
#include "content/world/StopPointBuilder.h"
#include "content/world/TrackLook.h"
#include "content/world/TrafficBuilder.h"
#include "content/world/TunnelBuilder.h"
#include "content/world/WorldLighting.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::GameObject;

namespace {

// Developer switches, read from the environment so any build can try them.
bool Switch(const char* name) {
    // Unset, empty and "0" mean off. Any other text means on, including "false".
    const char* value = std::getenv(name);
    return value && *value && std::string_view(value) != "0";
}

}  // namespace

RailwayWorld::Handles RailwayWorld::Build(const Options& options) {
    // Paired with EndBuild at the bottom; an early return added in between would leave the build
    // open.
    engine::World::Current().BeginBuild();
    TrackLayers::Configure();
    Handles h;
    h.line = RingLine::MakeSpline();
    h.root = GameObject::Create("World");

    TrackBuildOptions track;
    // The bridge deck carries whatever leaves the rails over the valley.
    const float length = h.line->Length();
    // Two ranges leave out the bridge: formation runs from 0 to 4285 and from 4415 to the line's
    // end.
    track.formationRanges = {{0, RingLine::BRIDGE.from}, {RingLine::BRIDGE.to, length}};
    h.track = Track::Build("Track", h.line, track);
    h.track->transform().SetParent(&h.root->transform());
    TrackLook::Build(*h.root, *h.line);

    const Landscape land(h.line);
    GroundOptions ground;
    ground.terrainEditTool = Switch("RINGLINE_TERRAIN_EDIT");
    GameObject* groundRoot = Ground::Build(*h.root, land, ground);
    BridgeBuilder::Build(*h.root, land, RingLine::BRIDGE);
    GameObject* tunnels = GameObject::Create("Tunnels", h.root);
    h.tunnelTriggers.push_back(
        TunnelBuilder::Build(*tunnels, "LongTunnel", land, RingLine::LONG_TUNNEL, 70, 170, h.tunnelLamps).trigger);
    h.tunnelTriggers.push_back(
        TunnelBuilder::Build(*tunnels, "ShortTunnel", land, RingLine::SHORT_TUNNEL, 30, 90, h.tunnelLamps).trigger);

    h.stations = StationBuilder::Build(*h.root, *h.line, h.stationLamps);
    h.stopPoints = StopPointBuilder::Build(*h.root, *h.line, h.stopPointList);
    TrafficBuilder::Build(*h.root, land);
    h.smokeEmitter = PropBuilder::Build(*h.root, land);

    h.budget = h.root->AddComponent<LightAndTreeBudget>();
    // Must follow the station and tunnel builders, which fill these lists; a lamp added to them
    // later would not reach the budget. The flag tells station lamps (true) from tunnel lamps
    // (false).
    for (engine::Light* lamp : h.stationLamps) h.budget->lamps.push_back({lamp, true});
    for (engine::Light* lamp : h.tunnelLamps) h.budget->lamps.push_back({lamp, false});
    // The ground is built before the budget exists, so its planter is given the pointer here. The
    // result is not checked: Ground::Build has to return the object that carries the planter.
    groundRoot->GetComponent<GroundTreePlanter>()->budget = h.budget;

    GameObject* sun = GameObject::Create("Sun", h.root);
    h.sun = sun->AddComponent<engine::Light>(engine::Light::Type::Directional);
    WorldLighting::Apply(*h.sun, h.budget, options.night);
    WorldLighting::SetViewDistance(engine::Camera::main(), h.budget, options.mobile);
    engine::World::Current().EndBuild();
    return h;
}

}  // namespace content
