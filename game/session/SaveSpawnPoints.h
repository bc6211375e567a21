// Authoring: a capture trigger at a station that, when the locomotive first enters it, records one
// marker per vehicle of the consist, named after the station nearest that vehicle and the vehicle.
// The markers under spawnPointsParent become a spawn-point set.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ringline {

class SaveSpawnPoints : public engine::Behaviour {
    RINGLINE_COMPONENT(SaveSpawnPoints)
  public:
    std::int32_t timeScale = 1;
    // Only the marker's placement matters; without a template a bare object is made.
    const engine::ObjectTemplate* spawnPointTemplate = nullptr;
    engine::Ref<engine::Transform> spawnPointsParent;
    engine::Ref<engine::Transform> convoy;
    engine::Ref<engine::Transform> stationParent;
    bool updateTime = false;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    engine::Transform* GetNearestStation(const engine::Transform& locomotive) const;
    void SaveSpawnPoint();

    RINGLINE_OPERATIONS(SaveSpawnPoints, RINGLINE_OP(SaveSpawnPoints, SaveSpawnPoint))
};

}  // namespace ringline
