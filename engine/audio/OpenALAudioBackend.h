// The OpenAL Soft back end, on the default output device or on a loopback device that mixes into
// memory when told to (deterministic tests). Clips are uploaded once into shared buffers.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenALAudioBackend final : public AudioBackend {
  public:
    static constexpr int LOOPBACK_RATE = 48000;

    // nullptr when there is no device or no context; why is written to failure.
    static std::unique_ptr<OpenALAudioBackend> OpenDevice(std::string& failure);
    static std::unique_ptr<OpenALAudioBackend> OpenLoopback(std::string& failure);
    ~OpenALAudioBackend() override;

    const char* Name() const override { return loopback ? "openal-loopback" : "openal"; }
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
    void SetListener(Vec3 position, Quat rotation) override;
    void Advance(float seconds) override;
    std::vector<float> Render(int frames) override;
    int OutputRate() const override { return loopback ? LOOPBACK_RATE : 0; }

  private:
    OpenALAudioBackend(ALCdevice* device, ALCcontext* context, bool loopback);
    void Bind();
    ALuint Source(VoiceId voice);
    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip);
    void DropUnusedBuffers();

    struct Voice {
        ALuint source = 0;
        std::shared_ptr<AudioClip> clip;
    };
    struct Buffer {
        ALuint name = 0;
        std::weak_ptr<AudioClip> clip;
    };

    ALCdevice* device;
    ALCcontext* context;
    bool loopback;
    void* renderFn = nullptr;
    double pendingFrames = 0.0;
    std::map<VoiceId, Voice> voices;
    std::map<std::uint64_t, Buffer> buffers;
    VoiceId nextId = 1;
    bool reportedSourceLimit = false;
};

}  // namespace engine
