#include "game/world/NPCPath.h"

#include "engine/core/GameObject.h"

namespace ringline {

std::vector<std::pair<engine::Vec3, engine::Vec3>> NPCPath::GizmoLines() const {
    std::vector<std::pair<engine::Vec3, engine::Vec3>> lines;
    const std::size_t n = listOfWayPoint.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = listOfWayPoint[i];
        const auto& b = listOfWayPoint[(i + 1) % n];
        if (a && b) lines.emplace_back(a->transform().position(), b->transform().position());
    }
    return lines;
}

}  // namespace ringline
