// A second-order IIR filter (low-pass, high-pass, band-pass) used by the clip synthesiser to shape
// noise and tones. Loopable clips are filtered as a ring so their end runs smoothly into their start.
#pragma once

#include <vector>

namespace engine {

class Biquad {
  public:
    enum class Type { LowPass, HighPass, BandPass };

    Biquad(Type type, float cutoffHz, float q, float sampleRate);

    float Process(float x);
    void Reset() { x1 = x2 = y1 = y2 = 0.0f; }
    // Filters in place from rest.
    void Run(std::vector<float>& samples);
    // Filters in place as if the samples repeated forever: the state at the start is the state the
    // end leaves behind, so a loop has no seam.
    void RunLoop(std::vector<float>& samples);

  private:
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

}  // namespace engine
