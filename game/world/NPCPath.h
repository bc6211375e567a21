// The ordered way-points of one closed traffic loop: after the last comes the first.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/WayPoint.h"

namespace ringline {

class NPCPath final : public engine::Component {
    RINGLINE_COMPONENT(NPCPath)
  public:
    std::vector<engine::Ref<WayPoint>> listOfWayPoint;

    // The blue authoring line: each way-point to the next and the last back to the first, as segments.
    std::vector<std::pair<engine::Vec3, engine::Vec3>> GizmoLines() const;
};

}  // namespace ringline
