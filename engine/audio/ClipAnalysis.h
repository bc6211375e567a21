// Measures sound: length, level, clipping, DC offset, brightness and the strongest frequency. The clip
// render tool reports these for every synthesised clip; tests use them on clips and on mixed output.
#pragma once

#include <cstddef>
#include <span>

#include "engine/audio/AudioClip.h"

namespace engine {

struct ClipStats {
    float seconds = 0;
    float peak = 0;       // largest magnitude, 0..1
    float peakDb = -200;  // dBFS
    float rms = 0;
    float rmsDb = -200;       // dBFS
    std::size_t clipped = 0;  // samples at full scale
    float dcOffset = 0;
    float centroidHz = 0;  // spectral centre of gravity: low for rumbles, high for hiss
    float dominantHz = 0;  // strongest spectral peak above 20 Hz
    float seamJump = 0;    // |last - first| over the largest step inside: at most 1 for a seamless loop
};

class ClipAnalysis {
  public:
    // Interleaved samples in -1..1; channels are averaged for the spectrum.
    static ClipStats Measure(std::span<const float> samples, int channels, int rate);
    static ClipStats Measure(const AudioClip& clip);
    static float ToDb(float amplitude);
};

}  // namespace engine
