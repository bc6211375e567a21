#include "game/session/StopGrade.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Transform.h"

namespace ringline {

float StopGrade::OffsetAlong(const engine::Transform& marker, engine::Vec3 position) {
    return glm::dot(position - marker.position(), marker.forward());
}

char StopGrade::Grade(float offset) {
    const float d = std::fabs(offset);
    for (int i = 0; i < 4; ++i)
        if (d <= LIMITS[i]) return static_cast<char>('A' + i);
    return 'E';
}

std::string StopGrade::Describe(float offset) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Stop %c: %.1f m %s", Grade(offset), std::fabs(offset),
                  offset >= 0 ? "past the marker" : "short of the marker");
    return buf;
}

}  // namespace ringline
