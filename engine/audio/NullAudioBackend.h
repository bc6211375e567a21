// The silent back end: keeps each voice's clip, state and position and advances them by the frame
// clock, so headless runs and tests see sources play and finish on time without any sound output.
#pragma once

#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
  public:
    const char* Name() const override { return "null"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    void Start(VoiceId voice, float fromSeconds) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    VoiceState State(VoiceId voice) override;
    float Time(VoiceId voice) override;
    void SetTime(VoiceId voice, float seconds) override;
    void SetListener(Vec3, Quat) override {}
    void Advance(float seconds) override;

  private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        VoiceSettings settings;
        VoiceState state = VoiceState::Stopped;
        double offset = 0.0;
    };
    Voice* Find(VoiceId voice);

    std::map<VoiceId, Voice> voices;
    VoiceId nextId = 1;
};

}  // namespace engine
