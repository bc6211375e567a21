#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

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

namespace {
float LimitVolume(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void AudioSystem::SetMasterVolume(float value) {
    master = LimitVolume(value);
    VolumesChanged();
}

void AudioSystem::SetGroupVolume(AudioGroup group, float value) {
    const int index = static_cast<int>(group);
    if (index < 0 || index >= AUDIO_GROUP_COUNT) return;
    groups[index] = LimitVolume(value);
    VolumesChanged();
}

void AudioSystem::VolumesChanged() {
    for (AudioSource* s : sources) s->VolumeChanged();
}

void AudioSystem::BeginFrame() {
    // Audio runs in real time: a time scale of 0 does not stop it, only the global pause does.
    backend->Advance(Time::unscaledDeltaTime);
}

void AudioSystem::Render() {
    const float seconds = Time::unscaledDeltaTime;
    if (!listeners.empty()) {
        const AudioListener* ears = listeners.back();
        const Transform& t = ears->transform();
        const Vec3 position = t.position();
        // A different listener is a cut, not a motion.
        if (ears != followed)
            listenerVelocity = Vec3(0);
        else if (seconds > 0)
            listenerVelocity = (position - listenerPosition) / seconds;
        followed = ears;
        listenerPosition = position;
        backend->SetListener(position, t.rotation());
    }
    for (AudioSource* s : sources) s->FollowTransform(listenerPosition, listenerVelocity, seconds);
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
    if (followed == &listener) followed = nullptr;
}

}  // namespace engine
