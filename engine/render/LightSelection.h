// The lights that reach each object in one camera's frame. Begin keeps the enabled lights that can touch the
// view (directional ones first, the shadow-casting sun before the others; point and spot lights whose range
// reaches the view, strongest near the eye first); Reaching gives, per renderer, the ones whose range (and
// a spot's cone) touches its bounds and whose culling mask has its layer, up to the quality's local-light limit on
// handhelds. The renderer compiles a shader per light count,
// so a pixel pays only for the lights that can reach it. Back-end free, so it is tested without GL.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Frustum;
class Light;
class MeshRenderer;

class LightSelection {
  public:
    // Per object at most Light::MAX_* of each kind (the strongest); candidates past 64 are dropped.
    static constexpr int MAX_CANDIDATES = 64;

    struct Counts {
        int directional = 0;
        int point = 0;
        int spot = 0;
    };

    // Point and spot lights together on one object at most (the first candidates that reach it); -1: only
    // the per-kind caps. Kept until changed.
    void SetLocalLimit(int limit) { localLimit = limit; }
    // shadowCaster (may be nullptr) is placed first among the directional lights.
    void Begin(const std::vector<Light*>& lights, const Frustum& view, Vec3 eye, const Light* shadowCaster);
    // Bit i stands for candidates()[i].
    std::uint64_t Reaching(const MeshRenderer& renderer) const;
    Counts Count(std::uint64_t mask) const;
    const std::vector<const Light*>& candidates() const { return list; }
    // True when candidate 0 is the shadow caster passed to Begin.
    bool firstCastsShadow() const { return casterFirst; }

  private:
    std::vector<const Light*> list;
    bool casterFirst = false;
    int localLimit = -1;
};

}  // namespace engine
