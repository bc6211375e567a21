// The per-world sound service: owns the back end (OpenAL device, OpenAL loopback or null), the
// global pause, and the list of live sources and listeners. Sources and listeners register
// themselves; game code reaches it through the static SetPaused/IsPaused.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <array>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioGroup.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem final : public Subsystem {
  public:
    // Opens the back end named by startKind (the default OpenAL device unless told otherwise);
    // without a device, the null back end and one info line.
    AudioSystem();
    // What a new AudioSystem opens: headless runs set Null so no sound card is probed.
    static inline AudioBackendKind startKind = AudioBackendKind::Device;
    ~AudioSystem() override;

    // Replaces the back end. Live sources keep their clip, settings, state and position in the clip.
    // A loopback device that cannot be opened falls back to null with an error.
    void Open(AudioBackendKind kind);
    // What is actually in use after any fallback.
    AudioBackendKind kind() const { return backendKind; }
    const char* backendName() const { return backend->Name(); }

    // Global pause: every playing source holds where it is (and still counts as playing) until
    // resumed; sources started meanwhile wait too. Acts on the current world's audio.
    static void SetPaused(bool paused);
    static bool IsPaused();
    bool paused() const { return held; }

    // The settings menu's volumes, each limited to 0..1 (1 unless told); a source is heard at its
    // own volume times its group's times the master volume.
    float masterVolume() const { return master; }
    void SetMasterVolume(float value);
    float groupVolume(AudioGroup group) const { return groups[static_cast<int>(group)]; }
    void SetGroupVolume(AudioGroup group, float value);
    float Loudness(AudioGroup group) const { return master * groupVolume(group); }

    // Loopback only: mixes the next frames (stereo, interleaved, -1..1); empty on other back ends.
    std::vector<float> RenderLoopback(int frames) { return backend->Render(frames); }
    int loopbackRate() const { return backend->OutputRate(); }

    void BeginFrame() override;
    void Render() override;
    int Order() const override { return 50; }

    // Engine internals for AudioSource and AudioListener.
    AudioBackend& output() { return *backend; }
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);
    std::size_t liveSources() const { return sources.size(); }

  private:
    void SetHeld(bool value);
    void VolumesChanged();

    std::unique_ptr<AudioBackend> backend;
    AudioBackendKind backendKind = AudioBackendKind::Null;
    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    bool held = false;
    float master = 1.0f;
    std::array<float, AUDIO_GROUP_COUNT> groups{1.0f, 1.0f, 1.0f};
    // The listener's motion, for Doppler.
    const AudioListener* followed = nullptr;
    Vec3 listenerPosition{0};
    Vec3 listenerVelocity{0};
};

}  // namespace engine
