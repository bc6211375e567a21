// Builds the whole world of the ring line into the current scene: track, ground, stations, stop points,
// tunnels, bridge, roads with traffic, animated props, sun and fog. The game scene and the preview
// scene call Build and keep the handles.
#pragma once

#include <memory>
#include <vector>

#include "content/track/TrackSpline.h"

namespace engine {
class GameObject;
class Light;
}  // namespace engine

namespace content {

class LightAndTreeBudget;

struct RailwayWorld {
    struct Options {
        bool night = false;
        bool mobile = false;  // phone view distance
    };
    struct Handles {
        engine::GameObject* root = nullptr;  // "World"
        std::shared_ptr<const TrackSpline> line;
        engine::GameObject* track = nullptr;      // the Track component's object
        engine::GameObject* stations = nullptr;   // station objects named by scene name, direct children
        engine::GameObject* stopPoints = nullptr; // the stop points' container
        std::vector<engine::GameObject*> stopPointList;
        std::vector<engine::GameObject*> tunnelTriggers;  // one volume per tunnel
        engine::Light* sun = nullptr;                     // every tunnel trigger's directional light
        std::vector<engine::Light*> stationLamps;         // on at night
        std::vector<engine::Light*> tunnelLamps;
        LightAndTreeBudget* budget = nullptr;             // which lamps and trees are on near the view
        engine::GameObject* smokeEmitter = nullptr;       // the factory chimney's top, for particles
    };

    static Handles Build(const Options& options);
    static Handles Build() { return Build(Options{}); }
};

}  // namespace content
