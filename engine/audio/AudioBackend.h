// What the audio system needs from a sound output: voices that play clips with gain, pitch and looping,
// plus a listener. The OpenAL back end (a device or the loopback renderer) and the null back end
// implement it; only AudioSystem talks to a back end.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {

enum class AudioBackendKind {
    Device,    // the default OpenAL output; falls back to Null when there is none
    Loopback,  // OpenAL mixing into memory, advanced by the frame clock: tests measure what is heard
    Null,      // no sound; still tracks playing state and positions
};

using VoiceId = int;

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceSettings {
    float gain = 1.0f;   // already limited to 0..1
    float pitch = 1.0f;  // already limited
    bool loop = false;
    bool spatial = false;
    Vec3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Stops the voice; nullptr leaves it silent.
    virtual void SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) = 0;
    virtual void Apply(VoiceId voice, const VoiceSettings& settings) = 0;
    // Plays from the given second of the clip (ignored without a clip).
    virtual void Start(VoiceId voice, float fromSeconds) = 0;
    // Stops and rewinds.
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    // A voice that reached the end of a clip it does not loop reports Stopped.
    virtual VoiceState State(VoiceId voice) = 0;
    virtual float Time(VoiceId voice) = 0;
    virtual void SetTime(VoiceId voice, float seconds) = 0;

    virtual void SetListener(Vec3 position, Quat rotation) = 0;
    // Lets the given real time pass; a device runs by itself and ignores it.
    virtual void Advance(float seconds) = 0;

    // Loopback only: mixes the next frames and returns them interleaved stereo; empty elsewhere.
    virtual std::vector<float> Render(int frames) { return {}; }
    virtual int OutputRate() const { return 0; }
};

}  // namespace engine
