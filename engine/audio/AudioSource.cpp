#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
float Limit(float value, float lo, float hi) {
    return std::isfinite(value) ? std::clamp(value, lo, hi) : lo;
}
}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      audioClip(other.audioClip),
      gain(other.gain),
      speed(other.speed),
      looping(other.looping),
      autoPlay(other.autoPlay),
      positional(other.positional),
      nearDistance(other.nearDistance),
      farDistance(other.farDistance) {}

VoiceSettings AudioSource::Settings() const {
    VoiceSettings s;
    s.gain = gain;
    s.pitch = speed;
    s.loop = looping;
    s.spatial = positional;
    s.position = transform().position();
    s.minDistance = nearDistance;
    s.maxDistance = farDistance;
    return s;
}

void AudioSource::Push() {
    if (output) output->Apply(voice, Settings());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    audioClip = std::move(clip);
    state = State::Stopped;
    if (output) output->SetClip(voice, audioClip);
}

void AudioSource::SetVolume(float value) {
    gain = Limit(value, 0.0f, 1.0f);
    Push();
}

void AudioSource::SetPitch(float value) {
    speed = Limit(value, 0.0f, MAX_PITCH);
    Push();
}

void AudioSource::SetLoop(bool value) {
    looping = value;
    Push();
}

void AudioSource::SetSpatial(bool value) {
    positional = value;
    Push();
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    nearDistance = Limit(minDistance, 0.01f, 1e6f);
    farDistance = std::max(nearDistance, Limit(maxDistance, 0.01f, 1e6f));
    Push();
}

void AudioSource::Play() {
    if (!output) {
        Log::Warning("AudioSource on '" + name() + "' is not active; Play ignored");
        return;
    }
    if (!audioClip || audioClip->frames() == 0) return;
    state = State::Playing;
    output->Start(voice, 0.0f);
    if (system->paused()) output->Pause(voice);
}

void AudioSource::Stop() {
    state = State::Stopped;
    if (output) output->Stop(voice);
}

void AudioSource::Pause() {
    RefreshEnded();
    if (state != State::Playing) return;
    state = State::Paused;
    output->Pause(voice);
}

void AudioSource::UnPause() {
    if (state != State::Paused) return;
    state = State::Playing;
    if (!system->paused()) output->Resume(voice);
}

void AudioSource::RefreshEnded() {
    if (state == State::Playing && (!output || output->State(voice) == VoiceState::Stopped))
        state = State::Stopped;
}

bool AudioSource::isPlaying() {
    RefreshEnded();
    return state == State::Playing;
}

float AudioSource::time() {
    RefreshEnded();
    return output && state != State::Stopped ? output->Time(voice) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (output && state != State::Stopped) output->SetTime(voice, Limit(seconds, 0.0f, 1e9f));
}

void AudioSource::OnEnable() {
    system = &World::Current().Get<AudioSystem>();
    system->Register(*this);
    state = State::Stopped;
    BindVoice(system->output(), 0.0f, system->paused());
    if (autoPlay) Play();
}

void AudioSource::OnDisable() {
    // A source that is switched off falls silent, as its object would.
    state = State::Stopped;
    DropVoice();
    if (system) system->Unregister(*this);
    system = nullptr;
}

void AudioSource::BindVoice(AudioBackend& backend, float atTime, bool globallyHeld) {
    output = &backend;
    voice = backend.CreateVoice();
    backend.SetClip(voice, audioClip);
    Push();
    placedVersion = transform().version();
    if (state == State::Stopped) return;
    backend.Start(voice, atTime);
    if (state == State::Paused || globallyHeld) backend.Pause(voice);
}

void AudioSource::DropVoice() {
    if (output) output->DestroyVoice(voice);
    output = nullptr;
    voice = 0;
}

void AudioSource::ListenerPauseChanged(bool globallyHeld) {
    if (!output || state != State::Playing) return;
    if (globallyHeld)
        output->Pause(voice);
    else
        output->Resume(voice);
}

void AudioSource::FollowTransform() {
    if (!positional || !output) return;
    const std::uint64_t version = transform().version();
    if (version == placedVersion) return;
    placedVersion = version;
    Push();
}

}  // namespace engine
