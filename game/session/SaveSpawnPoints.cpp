#include "game/session/SaveSpawnPoints.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace ringline {

using namespace engine;

void SaveSpawnPoints::Update() {
    if (updateTime) Time::timeScale = static_cast<float>(timeScale);
}

void SaveSpawnPoints::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Locomotive")) return;
    SaveSpawnPoint();
    Object::Destroy(&gameObject());
}

Transform* SaveSpawnPoints::GetNearestStation(const Transform& vehicle) const {
    if (!stationParent) return nullptr;
    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Transform* station : stationParent->Children()) {
        const float d = glm::length(station->position() - vehicle.position());
        if (d < bestDistance) {
            bestDistance = d;
            best = station;
        }
    }
    return best;
}

void SaveSpawnPoints::SaveSpawnPoint() {
    if (!convoy || !spawnPointsParent) {
        Log::Error("SaveSpawnPoints: no consist or no parent for the markers");
        return;
    }
    for (Transform* vehicle : convoy->Children()) {
        GameObject* marker = spawnPointTemplate ? Object::Instantiate(*spawnPointTemplate, vehicle->position(), vehicle->rotation())
                                                : GameObject::Create("SpawnPoint");
        if (!marker) continue;
        marker->transform().SetPositionAndRotation(vehicle->position(), vehicle->rotation());
        Transform* station = GetNearestStation(*vehicle);
        marker->name = "SpawnPoint_" + (station ? station->gameObject().name : std::string()) + "_" +
                       vehicle->gameObject().name;
        marker->transform().SetParent(spawnPointsParent.get(), true);
    }
}

}  // namespace ringline
