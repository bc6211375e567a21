// Plays one clip on its object: volume, pitch, looping, play on enable, play/stop/pause, and where
// it is in the clip. Game components (engine sounds, horn, bell, brakes) hold and drive these.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Behaviour {
    RINGLINE_COMPONENT(AudioSource)

  public:
    static constexpr float MAX_PITCH = 3.0f;
    static constexpr float MAX_DOPPLER_LEVEL = 5.0f;

    AudioSource() = default;
    // Copies the settings; the copy has its own voice and starts stopped.
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& clip() const { return audioClip; }
    // Stops what was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    // Limited to 0..1: the output cannot amplify, so a volume above 1 is heard as 1.
    float volume() const { return gain; }
    void SetVolume(float value);
    // Limited to 0..MAX_PITCH; 1 is the clip's own speed, 2 an octave up and twice as fast.
    float pitch() const { return speed; }
    void SetPitch(float value);
    bool loop() const { return looping; }
    void SetLoop(bool value);
    // Starts playing each time the source becomes live (object active and component enabled).
    bool playOnAwake() const { return autoPlay; }
    void SetPlayOnAwake(bool value) { autoPlay = value; }
    // Spatial sources fade with distance from the listener; others are heard flat.
    bool spatial() const { return positional; }
    void SetSpatial(bool value);
    float minDistance() const { return nearDistance; }
    float maxDistance() const { return farDistance; }
    // The far distance never comes below the near one: it is raised to it.
    void SetDistances(float minDistance, float maxDistance);
    // Heard at volume x group volume x master volume (AudioSystem). Effects unless told.
    AudioGroup group() const { return mixGroup; }
    void SetGroup(AudioGroup value);
    // How strongly the motion of a spatial source and of the listener shifts its pitch: 0 (the
    // default) not at all, 1 as physics has it, up to MAX_DOPPLER_LEVEL exaggerated.
    float dopplerLevel() const { return doppler; }
    void SetDopplerLevel(float value);

    // From the start of the clip, also when already playing. Ignored with a warning while the source
    // is not live, and silently without a clip.
    void Play();
    void Stop();
    // Holds the position; UnPause continues from it. Pause does nothing unless playing.
    void Pause();
    void UnPause();
    // True while playing, also while the global pause holds it; false once a clip that does not
    // loop has ended.
    bool isPlaying();
    bool isPaused() const { return state == State::Paused; }
    // Seconds into the clip.
    float time();
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // Engine internals for AudioSystem.
    void BindVoice(AudioBackend& backend, float atTime, bool globallyHeld);
    void DropVoice();
    void ListenerPauseChanged(bool globallyHeld);
    // Once a frame: where the source went (and, with Doppler, how fast) since the last frame.
    void FollowTransform(Vec3 listenerPosition, Vec3 listenerVelocity, float seconds);
    // The group or master volume changed.
    void VolumeChanged() { Push(); }

  private:
    enum class State { Stopped, Playing, Paused };
    VoiceSettings Settings() const;
    void Push();
    void RefreshEnded();

    std::shared_ptr<AudioClip> audioClip;
    float gain = 1.0f;
    float speed = 1.0f;
    bool looping = false;
    bool autoPlay = true;
    bool positional = false;
    float nearDistance = 5.0f;
    float farDistance = 500.0f;
    AudioGroup mixGroup = AudioGroup::Effects;
    float doppler = 0.0f;

    AudioSystem* system = nullptr;
    AudioBackend* output = nullptr;
    VoiceId voice = 0;
    State state = State::Stopped;
    std::uint64_t placedVersion = 0;
    // Doppler state, tracked only while the level is above 0.
    bool tracked = false;
    Vec3 lastPosition{0};
    float shift = 1.0f;  // pitch factor from the motion
};

}  // namespace engine
