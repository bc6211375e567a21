// A locomotive's exhaust: steam puffs from the chimney in time with the exhaust beats (a wisp while it
// stands), or a diesel's light exhaust that grows with the engine speed. It follows the drive's state and
// sets the emitter's rates; the emitter's looks are the template's.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "game/locomotive/TrainEngine.h"

namespace ringline {

class LocomotiveExhaust : public engine::Behaviour {
    RINGLINE_COMPONENT(LocomotiveExhaust)
  public:
    enum class Kind { Steam, Diesel };

    Kind kind = Kind::Steam;
    // The drive it follows: the locomotive's, also for a second powered vehicle of the consist.
    engine::Ref<TrainEngine> engine;
    engine::Ref<engine::ParticleSystem> exhaust;
    // Particles a second while the engine idles (steam: the wisp at rest and between beats).
    float idleRate = 3.0f;
    // Diesel: particles a second at full engine speed.
    float fullRate = 30.0f;
    // Steam: particles per beat with the regulator shut and fully open.
    int puffAtIdle = 1;
    int puffAtFull = 8;
    // Launch speed (m/s) at no load and at full load.
    engine::ParticleSystem::Range speedAtIdle{0.6f, 1.0f};
    engine::ParticleSystem::Range speedAtFull{2.2f, 3.2f};
    // Metres of track the plume may trail over: at speed particles live shorter, so the plume does not
    // reach back over the train to the follow camera, where each quad would fill the screen.
    float plumeLength = 22.0f;
    // Never shorter than this share of the emitter's own lifetime.
    float shortestLife = 0.3f;

    void Start() override;
    void Update() override;

    // 0 to 1: the regulator's opening (steam) or the engine speed (diesel); 0 while the drive is gone
    // or disabled.
    float Load() const;
    // Share of the emitter's own lifetime particles get at this train speed (m/s).
    float LifeShare(float metresPerSecond) const;
    // Particles of one beat at the given load.
    int PuffSize(float load) const;
    // How bright an unlit billboard should be drawn under the scene's enabled directional lights and
    // ambient light, so steam does not glow at night.
    static engine::Vec3 SceneLightLevel();

  private:
    int beatsSeen = 0;
    engine::ParticleSystem::Range baseLifetime{0.0f};
};

}  // namespace ringline
