#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem() : backend(std::make_unique<NullAudioBackend>()) {
    SynthClips::RegisterLoader();
    Open(startKind);
}

AudioSystem::~AudioSystem() {
    // Sources are destroyed with their objects first; anything left only loses its voice.
    for (AudioSource* s : sources) s->DropVoice();
}

void AudioSystem::Open(AudioBackendKind kind) {
    std::vector<float> times;
    times.reserve(sources.size());
    for (AudioSource* s : sources) {
        times.push_back(s->time());
        s->DropVoice();
    }
    backend.reset();

    std::string failure;
    if (kind == AudioBackendKind::Device) {
        backend = OpenALAudioBackend::OpenDevice(failure);
        if (!backend) Log::Info("Audio: " + failure + "; running without sound");
    } else if (kind == AudioBackendKind::Loopback) {
        backend = OpenALAudioBackend::OpenLoopback(failure);
        if (!backend) Log::Error("Audio: " + failure + "; running without sound");
    }
    backendKind = backend ? kind : AudioBackendKind::Null;
    if (!backend) backend = std::make_unique<NullAudioBackend>();

    for (std::size_t i = 0; i < sources.size(); ++i) sources[i]->BindVoice(*backend, times[i], held);
}

void AudioSystem::SetPaused(bool paused) {
    if (World* world = World::TryCurrent()) world->Get<AudioSystem>().SetHeld(paused);
}

bool AudioSystem::IsPaused() {
    World* world = World::TryCurrent();
    if (!world) return false;
    AudioSystem* audio = world->Find<AudioSystem>();
    return audio && audio->held;
}

void AudioSystem::SetHeld(bool value) {
    if (held == value) return;
    held = value;
    for (AudioSource* s : sources) s->ListenerPauseChanged(held);
}

void AudioSystem::BeginFrame() {
    // Audio runs in real time: a time scale of 0 does not stop it, only the global pause does.
    backend->Advance(Time::unscaledDeltaTime);
}

void AudioSystem::Render() {
    if (!listeners.empty()) {
        Transform& t = listeners.back()->transform();
        backend->SetListener(t.position(), t.rotation());
    }
    for (AudioSource* s : sources) s->FollowTransform();
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(sources, &source);
}

void AudioSystem::Register(AudioListener& listener) {
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end())
        listeners.push_back(&listener);
}

void AudioSystem::Unregister(AudioListener& listener) {
    std::erase(listeners, &listener);
}

}  // namespace engine
