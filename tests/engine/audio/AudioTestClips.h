// Small clips with a known content for the audio tests.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::test {

inline std::shared_ptr<AudioClip> SineClip(float hz, float seconds, float amplitude = 0.5f,
                                           int rate = 48000) {
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] =
            amplitude * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return AudioClip::FromFloat("sine", s, rate);
}

}  // namespace engine::test
