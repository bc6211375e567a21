// Spawn-point sets as shipped data files: "SpawnPoints/SPAWN_POINTS_" + consist + "_" + direction
// under resources/, JSON with one marker (name, position, rotation) per vehicle and station. The
// capture tool writes them; Register makes each file an object template the spawner instantiates.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace ringline {

struct SpawnPointSet {
    struct Marker {
        std::string name;
        engine::Vec3 position{0};
        engine::Quat rotation{1, 0, 0, 0};
    };
    std::vector<Marker> markers;

    std::string ToJson() const;
    // A malformed file is refused with `error` set.
    static std::optional<SpawnPointSet> FromJson(std::string_view text, std::string& error);
    // The direct children of a capture's parent, in child order.
    static SpawnPointSet FromChildren(const engine::GameObject& parent);
    // A root named after the path's last part with one child per marker.
    engine::GameObject* Build(const std::string& rootName) const;

    // One template per consist and direction whose data file exists; returns how many.
    static int RegisterAll();
};

}  // namespace ringline
