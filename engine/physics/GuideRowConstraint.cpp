#include "engine/physics/GuideRowConstraint.h"

#include "engine/physics/BulletConvert.h"

namespace engine {

GuideRowConstraint::GuideRowConstraint(btRigidBody& body, const GuidePath& p, const btVector3& localPoint)
    : btTypedConstraint(D6_CONSTRAINT_TYPE, body), path(&p), local(localPoint) {
    enableFeedback(true);
}

void GuideRowConstraint::Prepare(const GuidePath& p, float c, float h) {
    path = &p;
    correction = c;
    hint = h;
}

btVector3 GuideRowConstraint::WorldPoint() const {
    return getRigidBodyA().getWorldTransform() * local;
}

void GuideRowConstraint::getInfo1(btConstraintInfo1* info) {
    info->m_numConstraintRows = 1;
    info->nub = 5;
}

void GuideRowConstraint::getInfo2(btConstraintInfo2* info) {
    const btRigidBody& body = getRigidBodyA();
    const btVector3 com = body.getWorldTransform().getOrigin();
    const btVector3 point = body.getWorldTransform() * local;
    lastFrame = path->Project(bt::ToVec(point), hint);
    hint = lastFrame.distance;
    const btVector3 lateral = bt::ToBt(lastFrame.lateral);
    offset = (point - bt::ToBt(lastFrame.point)).dot(lateral);

    const btVector3 arm = point - com;
    const btVector3 angular = arm.cross(lateral);
    for (int j = 0; j < 3; ++j) {
        info->m_J1linearAxis[j] = lateral[j];
        info->m_J1angularAxis[j] = angular[j];
    }
    // Over one step the track bends away from the straight line the point would follow (by
    // κ(v·dt)²/2 on a curve); asking for that sideways speed now keeps the point on the track, also
    // where a curve begins within the step.
    const btScalar dt = info->fps > 0 ? 1 / info->fps : 0;
    const btScalar along = body.getVelocityInLocalPoint(arm).dot(bt::ToBt(lastFrame.tangent));
    const GuideFrame ahead = path->FrameAt(lastFrame.distance + along * dt);
    const btScalar bend = glm::dot(ahead.point - lastFrame.point, lastFrame.lateral);
    info->m_constraintError[0] = (bend - correction * offset) * info->fps;
}

}  // namespace engine
