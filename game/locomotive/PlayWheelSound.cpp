/*
 * Start gives the object an AudioSource of its own holding audioClipWheel, while trigger entries
 * spawn separate copies of wheelSoundTemplate.
 */
#include "game/locomotive/PlayWheelSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ringline {

using namespace engine;

void PlayWheelSound::Start() {
    auto* source = gameObject().AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(audioClipWheel);
    audioSourceWheel = source;
}

void PlayWheelSound::OnTriggerEnter(Collider&) {
    if (!wheelSoundTemplate) {
        Log::Error("PlayWheelSound on '" + name() + "' has no sound template");
        return;
    }
    // Entries less than SOUND_LIFETIME apart get separate copies, so their sounds can overlap.
    GameObject* sound = Object::Instantiate(*wheelSoundTemplate, transform().position(), Math::Identity());
    if (sound) Object::Destroy(sound, SOUND_LIFETIME);
}

}  // namespace ringline
