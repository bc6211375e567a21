#include "engine/render/LightSelection.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Bounds.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

Bounds RangeBox(const Light& l) {
    const Vec3 p = l.transform().position();
    const Vec3 r(std::max(l.range, 0.0f));
    return Bounds{p - r, p + r};
}

// Squared distance from a point to a box (0 inside).
float DistanceSquared(const Bounds& b, Vec3 p) {
    const Vec3 d = glm::max(glm::max(b.min - p, p - b.max), Vec3(0.0f));
    return glm::dot(d, d);
}

// Whether the sphere around a box may touch a spot light's cone (a sphere against a cone, conservative).
bool InCone(const Light& l, const Bounds& b) {
    const Vec3 v = b.center() - l.transform().position();
    const float r = glm::length(b.extents());
    const Vec3 d = glm::normalize(l.transform().forward());
    const float half = std::clamp(l.spotAngle, 0.1f, 179.0f) * 0.5f * Math::Deg2Rad;
    const float along = glm::dot(v, d);
    const float across = std::sqrt(std::max(glm::dot(v, v) - along * along, 0.0f));
    // Distance from the centre to the cone's surface, negative inside.
    const float outside = std::cos(half) * across - along * std::sin(half);
    return outside <= r && along >= -r;
}

}  // namespace

void LightSelection::Begin(const std::vector<Light*>& lights, const Frustum& view, Vec3 eye,
                           const Light* shadowCaster) {
    list.clear();
    std::vector<const Light*> dirs, local;
    for (const Light* l : lights) {
        if (l->intensity <= 0.0f) continue;
        if (l->type == Light::Type::Directional)
            dirs.push_back(l);
        else if (l->range > 0.0f && view.Intersects(RangeBox(*l)))
            local.push_back(l);
    }
    std::stable_sort(dirs.begin(), dirs.end(), [shadowCaster](const Light* a, const Light* b) {
        if ((a == shadowCaster) != (b == shadowCaster)) return a == shadowCaster;
        return a->intensity > b->intensity;
    });
    // The local lights that matter most here: strong and near the eye.
    auto weight = [eye](const Light* l) {
        const float d = glm::length(l->transform().position() - eye);
        return l->intensity * l->range / (1.0f + d);
    };
    std::stable_sort(local.begin(), local.end(),
                     [&](const Light* a, const Light* b) { return weight(a) > weight(b); });
    for (const Light* l : dirs) list.push_back(l);
    for (const Light* l : local) list.push_back(l);
    if (list.size() > MAX_CANDIDATES) list.resize(MAX_CANDIDATES);
    casterFirst = shadowCaster && !list.empty() && list.front() == shadowCaster;
}

std::uint64_t LightSelection::Reaching(const MeshRenderer& r) const {
    const int layer = r.gameObject().layer;
    const Bounds& b = r.bounds();
    std::uint64_t mask = 0;
    int dirs = 0, points = 0, spots = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Light& l = *list[i];
        if (!LayerMask::Contains(l.cullingMask, layer)) continue;
        switch (l.type) {
            case Light::Type::Directional:
                if (dirs >= Light::MAX_DIRECTIONAL) continue;
                ++dirs;
                break;
            case Light::Type::Point:
            case Light::Type::Spot: {
                int& count = l.type == Light::Type::Point ? points : spots;
                if (count >= (l.type == Light::Type::Point ? Light::MAX_POINT : Light::MAX_SPOT)) continue;
                if (localLimit >= 0 && points + spots >= localLimit) continue;
                if (DistanceSquared(b, l.transform().position()) >= l.range * l.range) continue;
                if (l.type == Light::Type::Spot && !InCone(l, b)) continue;
                ++count;
                break;
            }
        }
        mask |= std::uint64_t{1} << i;
    }
    return mask;
}

LightSelection::Counts LightSelection::Count(std::uint64_t mask) const {
    Counts c;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!(mask >> i & 1)) continue;
        switch (list[i]->type) {
            case Light::Type::Directional:
                ++c.directional;
                break;
            case Light::Type::Point:
                ++c.point;
                break;
            case Light::Type::Spot:
                ++c.spot;
                break;
        }
    }
    return c;
}

}  // namespace engine
