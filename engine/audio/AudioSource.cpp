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

constexpr float SPEED_OF_SOUND = 343.3f;
// Motion counts up to half the speed of sound: a teleport must not scream or stop the sound.
constexpr float FASTEST_MOTION = 0.5f * SPEED_OF_SOUND;

// The pitch factor of the Doppler effect for a source and listener moving at the given velocities.
float DopplerShift(Vec3 source, Vec3 sourceVelocity, Vec3 listener, Vec3 listenerVelocity, float level) {
    const Vec3 between = listener - source;
    const float distance = glm::length(between);
    if (!(distance > 1e-4f)) return 1.0f;
    const Vec3 towardListener = between / distance;
    const float approach =
        std::clamp(level * glm::dot(sourceVelocity, towardListener), -FASTEST_MOTION, FASTEST_MOTION);
    const float recede =
        std::clamp(level * glm::dot(listenerVelocity, towardListener), -FASTEST_MOTION, FASTEST_MOTION);
    return (SPEED_OF_SOUND - recede) / (SPEED_OF_SOUND - approach);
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
      farDistance(other.farDistance),
      mixGroup(other.mixGroup),
      doppler(other.doppler) {}

VoiceSettings AudioSource::Settings() const {
    VoiceSettings s;
    s.gain = gain * (system ? system->Loudness(mixGroup) : 1.0f);
    s.pitch = speed * (positional ? shift : 1.0f);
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

void AudioSource::SetGroup(AudioGroup value) {
    mixGroup = value;
    Push();
}

void AudioSource::SetDopplerLevel(float value) {
    doppler = Limit(value, 0.0f, MAX_DOPPLER_LEVEL);
    if (doppler == 0.0f) {
        tracked = false;
        shift = 1.0f;
        Push();
    }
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

void AudioSource::FollowTransform(Vec3 listenerPosition, Vec3 listenerVelocity, float seconds) {
    if (!positional || !output) return;
    const std::uint64_t version = transform().version();
    bool changed = version != placedVersion;
    placedVersion = version;
    if (doppler > 0.0f) {
        const Vec3 position = transform().position();
        // The first frame has no motion to go by; a frame of no time keeps the last one's.
        Vec3 velocity{0};
        if (tracked && seconds > 0) velocity = (position - lastPosition) / seconds;
        if (!tracked || seconds > 0) {
            const float next = DopplerShift(position, velocity, listenerPosition, listenerVelocity, doppler);
            changed = changed || std::abs(next - shift) > 1e-5f;
            shift = next;
        }
        lastPosition = position;
        tracked = true;
    }
    if (changed) Push();
}

}  // namespace engine
