// The exhaust emitters of a consist's powered vehicles: a steam chimney's puffs and wisp, a diesel's
// light roof exhaust. Each is a particle system on its own object at the exhaust point, kept to a few
// hundred live particles a train, with the locomotive's drive setting its rates.
#pragma once

#include "content/consists/ConsistDesign.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace ringline {
class TrainEngine;
}

namespace content {

class ConsistExhaust {
  public:
    static constexpr const char* OBJECT_NAME = "Exhaust";
    static constexpr int STEAM_CAP = 220;
    static constexpr int DIESEL_CAP = 80;

    // Adds the emitter to a vehicle that has an exhaust point; nullptr for one without (electric,
    // unpowered). drive is the consist's locomotive.
    static engine::ParticleSystem* Add(engine::GameObject& vehicle, const VehicleSpec& v, bool electric,
                                       ringline::TrainEngine& drive, int seed);
};

}  // namespace content
