#include "engine/audio/Biquad.h"

#include <algorithm>
#include <cmath>

namespace engine {

Biquad::Biquad(Type type, float cutoffHz, float q, float sampleRate) {
    const double w =
        2.0 * 3.14159265358979323846 * std::clamp<double>(cutoffHz, 1.0, sampleRate * 0.49) / sampleRate;
    const double alpha = std::sin(w) / (2.0 * std::max(0.05f, q));
    const double c = std::cos(w);
    double n0, n1, n2;
    switch (type) {
        case Type::LowPass:
            n0 = (1 - c) / 2, n1 = 1 - c, n2 = (1 - c) / 2;
            break;
        case Type::HighPass:
            n0 = (1 + c) / 2, n1 = -(1 + c), n2 = (1 + c) / 2;
            break;
        case Type::BandPass:
        default:
            n0 = alpha, n1 = 0, n2 = -alpha;
            break;
    }
    const double d0 = 1 + alpha;
    b0 = static_cast<float>(n0 / d0);
    b1 = static_cast<float>(n1 / d0);
    b2 = static_cast<float>(n2 / d0);
    a1 = static_cast<float>(-2 * c / d0);
    a2 = static_cast<float>((1 - alpha) / d0);
}

float Biquad::Process(float x) {
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void Biquad::Run(std::vector<float>& samples) {
    for (float& s : samples) s = Process(s);
}

void Biquad::RunLoop(std::vector<float>& samples) {
    Reset();
    // One pass warms the state up to where the end of the loop leaves it.
    for (float s : samples) Process(s);
    for (float& s : samples) s = Process(s);
}

}  // namespace engine
