#include "game/world/NPCPathFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace ringline {

using engine::Math;
using engine::Vec3;

int NPCPathFollow::Count() const {
    return npcPath ? static_cast<int>(npcPath->listOfWayPoint.size()) : 0;
}

void NPCPathFollow::moveAgain() {
    stopMove = false;
}

void NPCPathFollow::Start() {
    if (reverse && Count() > 0) wayPointIndex = Count() - 1;
}

void NPCPathFollow::FixedUpdate() {
    const int n = Count();
    if (n == 0) return;
    if (wayPointIndex < 0 || wayPointIndex >= n) wayPointIndex = ((wayPointIndex % n) + n) % n;
    WayPoint* target = npcPath->listOfWayPoint[wayPointIndex].get();
    if (!target) {
        engine::Log::Error("[NPCPathFollow] '" + gameObject().name + "': way-point " +
                           std::to_string(wayPointIndex) + " of its path is missing");
        return;
    }
    if (target->isPausePoint && !target->alreadyStopHere) {
        stopMove = true;
        target->alreadyStopHere = true;
        Invoke("moveAgain", target->pauseTime);
    }
    if (stopMove) return;

    engine::Transform& t = transform();
    const float dt = engine::Time::fixedDeltaTime;
    const Vec3 toTarget = target->transform().position() - t.position();
    const float distance = glm::length(toTarget);
    if (distance > 1e-6f) {
        if (smooth) {
            t.SetRotation(Math::Slerp(t.rotation(), Math::LookRotation(toTarget), dt * rotationSpeed));
        } else {
            // The shortest turn taking the back axis onto the way-point: the model's back faces it.
            const Vec3 direction = toTarget / distance;
            const Vec3 back(0, 0, -1);
            const float cosine = glm::dot(back, direction);
            if (cosine < -0.99999f)
                t.SetRotation(Math::AngleAxis(180, Math::Up()));
            else
                t.SetRotation(glm::rotation(back, direction));
        }
    }
    if (distance <= wayPointArrivedDistance) {
        WayPoint* previous = npcPath->listOfWayPoint[(wayPointIndex + n - 1) % n].get();
        if (previous) previous->alreadyStopHere = false;
        wayPointIndex = reverse ? (wayPointIndex == 0 ? n - 1 : wayPointIndex - 1)
                                : (wayPointIndex + 1 == n ? 0 : wayPointIndex + 1);
    }
    t.SetPosition(t.position() + t.forward() * speed * dt);
}

}  // namespace ringline
