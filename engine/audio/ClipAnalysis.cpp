#include "engine/audio/ClipAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace engine {

namespace {
constexpr std::size_t FRAME = 4096;
constexpr std::size_t MAX_FRAMES = 64;

void Fft(std::vector<std::complex<float>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const float angle = -2.0f * 3.14159265358979f / static_cast<float>(len);
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.0f, 0.0f);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<float> u = a[i + k];
                const std::complex<float> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Average power spectrum of Hann-windowed frames spread over the signal.
std::vector<float> PowerSpectrum(const std::vector<float>& mono) {
    std::vector<float> power(FRAME / 2, 0.0f);
    if (mono.empty()) return power;
    std::vector<float> padded = mono;
    if (padded.size() < FRAME) padded.resize(FRAME, 0.0f);
    const std::size_t span = padded.size() - FRAME;
    const std::size_t frames = std::min<std::size_t>(MAX_FRAMES, span / (FRAME / 2) + 1);
    std::vector<std::complex<float>> buffer(FRAME);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t start = frames > 1 ? span * f / (frames - 1) : 0;
        for (std::size_t i = 0; i < FRAME; ++i) {
            const float hann =
                0.5f - 0.5f * std::cos(2.0f * 3.14159265f * static_cast<float>(i) / (FRAME - 1));
            buffer[i] = {padded[start + i] * hann, 0.0f};
        }
        Fft(buffer);
        for (std::size_t k = 0; k < FRAME / 2; ++k) power[k] += std::norm(buffer[k]);
    }
    return power;
}
}  // namespace

float ClipAnalysis::ToDb(float amplitude) {
    return amplitude > 1e-10f ? 20.0f * std::log10(amplitude) : -200.0f;
}

ClipStats ClipAnalysis::Measure(std::span<const float> samples, int channels, int rate) {
    ClipStats st;
    if (channels < 1 || rate <= 0 || samples.empty()) return st;
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    st.seconds = static_cast<float>(frames) / static_cast<float>(rate);
    double sumSquares = 0, sum = 0;
    for (float v : samples) {
        const float m = std::fabs(v);
        st.peak = std::max(st.peak, m);
        if (m >= 32767.0f / 32768.0f) ++st.clipped;
        sumSquares += static_cast<double>(v) * v;
        sum += v;
    }
    st.rms = static_cast<float>(std::sqrt(sumSquares / static_cast<double>(samples.size())));
    st.dcOffset = static_cast<float>(sum / static_cast<double>(samples.size()));
    st.peakDb = ToDb(st.peak);
    st.rmsDb = ToDb(st.rms);

    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float acc = 0;
        for (int c = 0; c < channels; ++c)
            acc += samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        mono[i] = acc / static_cast<float>(channels);
    }
    if (frames > 1) {
        float largestStep = 0;
        for (std::size_t i = 1; i < frames; ++i)
            largestStep = std::max(largestStep, std::fabs(mono[i] - mono[i - 1]));
        st.seamJump = largestStep > 0 ? std::fabs(mono.front() - mono.back()) / largestStep : 0.0f;
    }

    const std::vector<float> power = PowerSpectrum(mono);
    const float binHz = static_cast<float>(rate) / static_cast<float>(FRAME);
    double weighted = 0, total = 0;
    std::size_t best = 0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        weighted += static_cast<double>(power[k]) * k * binHz;
        total += power[k];
        if (static_cast<float>(k) * binHz >= 20.0f && (best == 0 || power[k] > power[best])) best = k;
    }
    st.centroidHz = total > 0 ? static_cast<float>(weighted / total) : 0.0f;
    if (best > 0 && best + 1 < power.size() && total > 0) {
        // Parabolic interpolation of the log power around the peak bin.
        const float l = std::log(power[best - 1] + 1e-20f), c = std::log(power[best] + 1e-20f),
                    r = std::log(power[best + 1] + 1e-20f);
        const float denom = l - 2 * c + r;
        const float shift = denom != 0 ? 0.5f * (l - r) / denom : 0.0f;
        st.dominantHz = (static_cast<float>(best) + std::clamp(shift, -0.5f, 0.5f)) * binHz;
    }
    return st;
}

ClipStats ClipAnalysis::Measure(const AudioClip& clip) {
    std::vector<float> f(clip.samples().size());
    std::transform(clip.samples().begin(), clip.samples().end(), f.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return Measure(f, clip.channels(), clip.frequency());
}

}  // namespace engine
