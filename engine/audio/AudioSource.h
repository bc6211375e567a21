// Plays one clip on its object: volume, pitch, looping, play on enable, play/stop/pause, and where
// it is in the clip. Game components (engine sounds, horn, bell, brakes) hold and drive these.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Behaviour {
    RINGLINE_COMPONENT(AudioSource)

  public:
    static constexpr float MAX_PITCH = 3.0f;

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
    void SetDistances(float minDistance, float maxDistance);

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
    void FollowTransform();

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

    AudioSystem* system = nullptr;
    AudioBackend* output = nullptr;
    VoiceId voice = 0;
    State state = State::Stopped;
    std::uint64_t placedVersion = 0;
};

}  // namespace engine
