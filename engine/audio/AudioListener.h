// The ears of the scene: spatial sources are heard from the placement of the last enabled listener
// (usually on the main camera). Non-spatial sources sound the same without one.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class AudioSystem;

class AudioListener final : public Behaviour {
    RINGLINE_COMPONENT(AudioListener)

  public:
    AudioListener() = default;
    AudioListener(const AudioListener& other) : Behaviour(other) {}

    void OnEnable() override;
    void OnDisable() override;

  private:
    AudioSystem* system = nullptr;
};

}  // namespace engine
