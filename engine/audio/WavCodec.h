// Reads and writes RIFF WAVE files of 16-bit PCM (and reads 32-bit float), so clips can be shipped as
// files and synthesised clips rendered for listening. Decoding checks every length against the data.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class WavCodec {
  public:
    static std::vector<std::uint8_t> Encode(const AudioClip& clip);
    // nullptr with the reason in error when the bytes are not a WAVE file this reader supports.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const std::uint8_t> bytes,
                                             std::string& error);
};

}  // namespace engine
