#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void AudioListener::OnEnable() {
    system = &World::Current().Get<AudioSystem>();
    system->Register(*this);
}

void AudioListener::OnDisable() {
    if (system) system->Unregister(*this);
    system = nullptr;
}

}  // namespace engine
