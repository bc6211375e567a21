// Immutable 16-bit PCM sound data shared by every source that plays it. Made by the synthesiser, the
// WAV decoder and tests; back ends upload it once per clip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // nullptr with an error logged when the data is not 1 or 2 channels of whole frames at a positive rate.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<std::int16_t> samples,
                                             int channels, int frequency);
    // Mono float samples in -1..1; values outside are clipped.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::span<const float> mono, int frequency);

    const std::string& name() const { return clipName; }
    int channels() const { return channelCount; }
    int frequency() const { return sampleRate; }
    std::size_t frames() const { return data.size() / static_cast<std::size_t>(channelCount); }
    // Seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate); }
    // Interleaved when stereo.
    const std::vector<std::int16_t>& samples() const { return data; }
    // Unique per clip for the life of the process; back ends key their uploaded buffers by it.
    std::uint64_t id() const { return uniqueId; }

  private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

    std::string clipName;
    std::vector<std::int16_t> data;
    int channelCount;
    int sampleRate;
    std::uint64_t uniqueId;
};

}  // namespace engine
