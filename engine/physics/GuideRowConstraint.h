// One solver row holding a point of a body sideways on a guide path (a bogie on its track), free
// along it and vertically. RailGuide owns one per bogie and reads its load.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/GuidePath.h"

namespace engine {

// The path is projected when the solver builds the row; a feed-forward of how far the path bends
// away within the step keeps the point on a curve instead of drifting outwards. One row each, so
// getAppliedImpulse() is that bogie's lateral load.
class GuideRowConstraint final : public btTypedConstraint {
  public:
    // localPoint is in the body's centre-of-mass frame.
    GuideRowConstraint(btRigidBody& body, const GuidePath& path, const btVector3& localPoint);

    // correction: fraction of the lateral offset removed per step; hint: a distance near the point.
    void Prepare(const GuidePath& path, float correction, float hint);
    const GuideFrame& frame() const { return lastFrame; }
    float lateralOffset() const { return offset; }
    btVector3 WorldPoint() const;

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

  private:
    const GuidePath* path;
    btVector3 local;
    float correction = 0.5f;
    float hint = -1;
    GuideFrame lastFrame;
    float offset = 0;
};

}  // namespace engine
