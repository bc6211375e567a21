/*
 * LateUpdate eases yaw and height towards the target's and hands them to Place, which sets the
 * position and looks at the target; SnapBehindTarget gives Place the final values at once. Without
 * a target nothing moves.
 */
#include "game/cameras/SmoothFollow3D.h"

#include "engine/core/Time.h"

namespace ringline {

using namespace engine;

float SmoothFollow3D::LerpAngle(float from, float to, float t) {
    // From 350 to 10 the shorter arc is +20, so a fraction of 0.5 gives 360 and not 180.
    return from + Math::DeltaAngle(from, to) * Math::Clamp01(t);
}

void SmoothFollow3D::Start() {
    // The chase is the only mode the game starts in, whatever the template says.
    smoothRotation = true;
}

void SmoothFollow3D::LateUpdate() {
    if (!target) return;
    Transform& t = *target;
    if (!smoothRotation) {
        transform().SetPosition(t.TransformPoint(Vec3(0, height, -distance)));
        transform().LookAt(t.position(), t.up());
        return;
    }
    const float wantedYaw = t.eulerAngles().y;
    const float wantedHeight = t.position().y + height;
    // With a damping of 5 at 60 frames a second, a twelfth of the remaining angle is closed per
    // frame.
    const float yaw = LerpAngle(transform().eulerAngles().y, wantedYaw, rotationDamping * Time::deltaTime);
    const float y = Math::Lerp(transform().position().y, wantedHeight, heightDamping * Time::deltaTime);
    Place(yaw, y);
}

void SmoothFollow3D::SnapBehindTarget() {
    if (!target) return;
    Place(target->eulerAngles().y, target->position().y + height);
}

// Needs a target, which both callers check first. The direction comes from yaw alone, so a target
// pitched on a slope does not change the horizontal distance.
void SmoothFollow3D::Place(float yaw, float y) {
    Vec3 p = target->position() - (Math::Euler(0, yaw, 0) * Math::Forward()) * distance;
    p.y = y;
    transform().SetPosition(p);
    transform().LookAt(target->position());
}

}  // namespace ringline
