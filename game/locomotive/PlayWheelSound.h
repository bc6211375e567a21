// A trigger that spawns a short wheel-sound object whenever something enters it (rail joints,
// points). The spawned object plays its sound by itself and is destroyed half a second later.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"

namespace ringline {

class PlayWheelSound : public engine::Behaviour {
    RINGLINE_COMPONENT(PlayWheelSound)
  public:
    static constexpr float SOUND_LIFETIME = 0.5f;

    std::shared_ptr<engine::AudioClip> audioClipWheel;
    const engine::ObjectTemplate* wheelSoundTemplate = nullptr;
    engine::Ref<engine::AudioSource> audioSourceWheel;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace ringline
