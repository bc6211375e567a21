#include "game/locomotive/LocomotiveExhaust.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Slider.h"

namespace ringline {

using namespace engine;

namespace {
// A billboard faces the camera, so on average it takes about half of a light's full strength.
constexpr float DIFFUSE_SHARE = 0.6f;

ParticleSystem::Range Mix(ParticleSystem::Range a, ParticleSystem::Range b, float t) {
    return {a.min + (b.min - a.min) * t, a.max + (b.max - a.max) * t};
}
}  // namespace

void LocomotiveExhaust::Start() {
    if (!engine) engine = GetComponent<TrainEngine>();
    if (engine) beatsSeen = engine->exhaustBeats();
    if (exhaust) baseLifetime = exhaust->startLifetime;
}

float LocomotiveExhaust::LifeShare(float v) const {
    if (v <= 0.0f || baseLifetime.max <= 0.0f) return 1.0f;
    return std::clamp(plumeLength / (v * baseLifetime.max), shortestLife, 1.0f);
}

float LocomotiveExhaust::Load() const {
    if (!engine || !engine->enabled()) return 0.0f;
    // A steam engine works as hard as its regulator is open from the first beat; a diesel's exhaust
    // follows its engine speed, which winds up slowly.
    if (kind == Kind::Steam)
        return engine->sliderThrottle ? std::clamp(std::fabs(engine->sliderThrottle->value()), 0.0f, 1.0f)
                                      : 0.0f;
    if (engine->maxRPM <= 0.0f) return 0.0f;
    return std::clamp(std::fabs(engine->currentRPM) / engine->maxRPM, 0.0f, 1.0f);
}

int LocomotiveExhaust::PuffSize(float load) const {
    return puffAtIdle +
           static_cast<int>(std::lround((puffAtFull - puffAtIdle) * std::clamp(load, 0.0f, 1.0f)));
}

Vec3 LocomotiveExhaust::SceneLightLevel() {
    Vec3 level(RenderSettings::ambientLight);
    if (RenderSystem* rs = RenderSystem::Find())
        for (const Light* l : rs->lights())
            if (l->type == Light::Type::Directional) level += Vec3(l->color) * l->intensity * DIFFUSE_SHARE;
    return glm::min(level, Vec3(1.0f));
}

void LocomotiveExhaust::Update() {
    if (!exhaust) return;
    const float load = Load();
    const float v =
        engine && engine->currentRigidbody ? glm::length(engine->currentRigidbody->velocity()) : 0.0f;
    const float life = LifeShare(v);
    exhaust->startLifetime = {baseLifetime.min * life, baseLifetime.max * life};
    if (exhaust->material) exhaust->material->color = Vec4(SceneLightLevel(), 1.0f);
    if (kind == Kind::Steam) {
        // A beat blows a puff out hard; what drifts out between beats leaves slowly.
        const int beats = engine ? engine->exhaustBeats() : beatsSeen;
        if (beats != beatsSeen) {
            exhaust->startSpeed = Mix(speedAtIdle, speedAtFull, load);
            exhaust->Emit(PuffSize(load) * std::max(1, beats - beatsSeen));
            beatsSeen = beats;
        }
        exhaust->startSpeed = speedAtIdle;
        exhaust->rateOverTime = idleRate;
    } else {
        exhaust->startSpeed = Mix(speedAtIdle, speedAtFull, load);
        exhaust->rateOverTime = idleRate + (fullRate - idleRate) * load;
    }
}

}  // namespace ringline
