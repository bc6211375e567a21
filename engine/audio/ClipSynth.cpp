#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>

#include "engine/audio/Biquad.h"
#include "engine/audio/WhiteNoise.h"

namespace engine {

namespace {

constexpr float PI = 3.14159265358979323846f;
constexpr float RATE = static_cast<float>(ClipSynth::RATE);

using Signal = std::vector<float>;

Signal Silence(float seconds) {
    return Signal(static_cast<std::size_t>(std::lround(seconds * RATE)), 0.0f);
}

float Seconds(std::size_t i) {
    return static_cast<float>(i) / RATE;
}

Signal Noise(std::size_t n, std::uint32_t seed) {
    WhiteNoise rng(seed);
    Signal s(n);
    for (float& v : s) v = rng.Next();
    return s;
}

// Filtered noise; ring filtering keeps loop clips seamless and costs nothing for one-shots.
Signal Band(std::size_t n, std::uint32_t seed, Biquad::Type type, float hz, float q, bool loop) {
    Signal s = Noise(n, seed);
    Biquad f(type, hz, q, RATE);
    Biquad g(type, hz, q, RATE);
    if (loop) {
        f.RunLoop(s);
        g.RunLoop(s);
    } else {
        f.Run(s);
        g.Run(s);
    }
    return s;
}

void Mix(Signal& into, const Signal& from, float gain) {
    for (std::size_t i = 0; i < into.size() && i < from.size(); ++i) into[i] += from[i] * gain;
}

// A sum of sine partials at frequencies that fit whole cycles into a loop of the signal's length.
// Oscillators turn a phasor instead of calling sin per sample: the clips are made at start-up.
void AddTone(Signal& s, float hz, float amplitude, float phase = 0.0f) {
    std::complex<double> z = std::polar(static_cast<double>(amplitude), static_cast<double>(phase));
    const std::complex<double> turn = std::polar(1.0, 2.0 * 3.14159265358979323846 * hz / RATE);
    for (float& v : s) {
        v += static_cast<float>(z.imag());
        z *= turn;
    }
}

// A decaying ring (sine with an exponential envelope), added from the given sample on; wraps round
// the end of a loop so pulses near the seam continue at the start.
void AddRing(Signal& s, std::size_t at, float hz, float amplitude, float tau, bool wrap) {
    // Starts at zero phase so the ring never clicks in; each step turns and shrinks the phasor.
    std::complex<double> z(amplitude, 0.0);
    const std::complex<double> turn = std::polar(std::exp(-1.0 / (static_cast<double>(tau) * RATE)),
                                                 2.0 * 3.14159265358979323846 * hz / RATE);
    const std::size_t length = std::min(s.size(), static_cast<std::size_t>(tau * 7.0f * RATE));
    for (std::size_t k = 0; k < length; ++k) {
        std::size_t i = at + k;
        if (i >= s.size()) {
            if (!wrap) break;
            i -= s.size();
        }
        s[i] += static_cast<float>(z.imag());
        z *= turn;
    }
}

// A decaying burst of shaped noise.
void AddBurst(Signal& s, std::size_t at, const Signal& noise, float amplitude, float attack, float tau,
              bool wrap) {
    const std::size_t length = std::min(s.size(), static_cast<std::size_t>((attack + tau * 7.0f) * RATE));
    for (std::size_t k = 0; k < length; ++k) {
        std::size_t i = at + k;
        if (i >= s.size()) {
            if (!wrap) break;
            i -= s.size();
        }
        const float t = Seconds(k);
        const float env = t < attack ? t / attack : std::exp(-(t - attack) / tau);
        s[i] += amplitude * env * noise[(at + k) % noise.size()];
    }
}

void Normalize(Signal& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0.0f) return;
    for (float& v : s) v *= peak / m;
}

// Takes out any DC (rings and bursts are not symmetric) and scales to the given peak. A loop loses its
// mean, which keeps it seamless; a one-shot goes through a gentle high-pass.
void Finish(Signal& s, float peak, bool loop) {
    if (loop) {
        double mean = 0;
        for (float v : s) mean += v;
        mean /= static_cast<double>(s.size());
        for (float& v : s) v -= static_cast<float>(mean);
    } else {
        Biquad dc(Biquad::Type::HighPass, 20.0f, 0.707f, RATE);
        dc.Run(s);
    }
    Normalize(s, peak);
}

// Ends a one-shot at silence so it never clicks when it stops.
void FadeOut(Signal& s, float seconds) {
    const std::size_t n = std::min(s.size(), static_cast<std::size_t>(seconds * RATE));
    for (std::size_t k = 0; k < n; ++k) s[s.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(n);
}

void LowPassLoop(Signal& s, float hz) {
    Biquad f(Biquad::Type::LowPass, hz, 0.707f, RATE);
    f.RunLoop(s);
}

// Idling diesel: 40 firings a second with a five-beat crank rhythm, block resonance and clatter.
Signal DieselLoop() {
    Signal s = Silence(2.0f);
    const std::size_t n = s.size();
    const Signal clatter = Band(n, 11, Biquad::Type::BandPass, 380.0f, 0.9f, true);
    Signal pulses(n, 0.0f);
    Signal clatterEnvelope(n, 0.0f);
    const int firings = 80;
    for (int k = 0; k < firings; ++k) {
        const std::size_t at = static_cast<std::size_t>(k) * n / firings;
        // Cylinders fire unevenly: a rhythm that repeats five times a second.
        const float beat = 1.0f + 0.35f * std::sin(2.0f * PI * static_cast<float>(k % 8) / 8.0f) +
                           (k % 8 == 0 ? 0.3f : 0.0f);
        AddRing(pulses, at, 70.0f, 0.6f * beat, 0.018f, true);
        AddRing(pulses, at, 140.0f, 0.45f * beat, 0.010f, true);
        AddRing(pulses, at, 310.0f, 0.30f * beat, 0.008f, true);
        AddRing(pulses, at, 620.0f, 0.12f * beat, 0.005f, true);
        for (std::size_t j = 0; j < n / firings; ++j)
            clatterEnvelope[(at + j) % n] += beat * std::exp(-Seconds(j) / 0.012f);
    }
    Mix(s, pulses, 1.0f);
    for (std::size_t i = 0; i < n; ++i) s[i] += 0.9f * clatter[i] * clatterEnvelope[i];
    AddTone(s, 40.0f, 0.10f);
    AddTone(s, 20.0f, 0.05f, 0.7f);
    Mix(s, Band(n, 12, Biquad::Type::LowPass, 180.0f, 0.7f, true), 0.3f);
    LowPassLoop(s, 2200.0f);
    Finish(s, 0.70f, true);
    return s;
}

// Traction motor and inverter: a hum with its harmonics, a gear whine that swells, and a cooling fan.
Signal ElectricLoop() {
    Signal s = Silence(2.0f);
    const std::size_t n = s.size();
    AddTone(s, 100.0f, 0.40f);
    AddTone(s, 200.0f, 0.22f, 0.3f);
    AddTone(s, 300.0f, 0.12f, 1.1f);
    AddTone(s, 600.0f, 0.05f, 0.4f);
    Signal whine(n, 0.0f);
    AddTone(whine, 740.0f, 0.30f);
    AddTone(whine, 1480.0f, 0.10f, 0.5f);
    AddTone(whine, 2220.5f, 0.04f, 0.9f);
    for (std::size_t i = 0; i < n; ++i)
        s[i] += whine[i] * (0.75f + 0.25f * std::sin(2.0f * PI * 1.0f * Seconds(i)));
    Mix(s, Band(n, 21, Biquad::Type::LowPass, 1400.0f, 0.7f, true), 0.30f);
    Mix(s, Band(n, 22, Biquad::Type::BandPass, 3200.0f, 1.5f, true), 0.10f);
    Finish(s, 0.70f, true);
    return s;
}

// Steam at rest: boiler hiss from the safety valves and a soft roar of the fire.
Signal SteamLoop() {
    Signal s = Silence(2.0f);
    const std::size_t n = s.size();
    Signal hiss = Band(n, 31, Biquad::Type::HighPass, 2500.0f, 0.7f, true);
    Biquad top(Biquad::Type::LowPass, 9000.0f, 0.7f, RATE);
    top.RunLoop(hiss);
    const Signal roar = Band(n, 32, Biquad::Type::LowPass, 220.0f, 0.7f, true);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Seconds(i);
        const float swell =
            0.8f + 0.12f * std::sin(2.0f * PI * 0.5f * t) + 0.08f * std::sin(2.0f * PI * 3.0f * t);
        s[i] = 0.55f * hiss[i] * swell + 0.9f * roar[i];
    }
    Finish(s, 0.60f, true);
    return s;
}

// One exhaust chuff: a burst of steam through the chimney over a low thump.
Signal SteamBeat(std::uint32_t seed, float centreHz, float thumpHz, float tau) {
    Signal s = Silence(0.40f);
    const std::size_t n = s.size();
    const Signal steam = Band(n, seed, Biquad::Type::BandPass, centreHz, 0.7f, false);
    const Signal air = Band(n, seed + 1, Biquad::Type::HighPass, 3000.0f, 0.7f, false);
    AddBurst(s, 0, steam, 3.0f, 0.006f, tau, false);
    AddBurst(s, 0, air, 0.3f, 0.004f, tau * 0.6f, false);
    AddRing(s, 0, thumpHz, 0.8f, 0.035f, false);
    FadeOut(s, 0.03f);
    Finish(s, 0.89f, false);
    return s;
}

// A three-chime air horn: a minor chord of reedy tones with a slight flutter of the air supply.
Signal Horn() {
    Signal s = Silence(2.0f);
    const std::size_t n = s.size();
    const float chord[] = {311.0f, 370.0f, 466.0f};
    for (float f : chord) {
        for (int k = 1; k <= 10; ++k) {
            const float a = 1.0f / std::pow(static_cast<float>(k), 1.1f);
            AddTone(s, f * static_cast<float>(k), 0.22f * a, 0.37f * static_cast<float>(k));
            // A second reed half a cycle a second sharper gives the chime its beat.
            AddTone(s, f * static_cast<float>(k) + 0.5f, 0.08f * a, 1.3f * static_cast<float>(k));
        }
    }
    const Signal breath = Band(n, 41, Biquad::Type::BandPass, 1200.0f, 1.0f, true);
    for (std::size_t i = 0; i < n; ++i) {
        const float flutter = 1.0f + 0.03f * std::sin(2.0f * PI * 6.0f * Seconds(i));
        s[i] = s[i] * flutter + 0.04f * breath[i];
    }
    LowPassLoop(s, 4500.0f);
    Finish(s, 0.70f, true);
    return s;
}

// A locomotive bell swung twice: inharmonic partials of a cast bell, the low ones ringing longest.
Signal Bell() {
    Signal s = Silence(2.6f);
    const std::size_t n = s.size();
    struct Partial {
        float ratio, amplitude, tau;
    };
    const Partial partials[] = {{0.50f, 0.35f, 1.6f},  {1.00f, 1.00f, 1.1f}, {1.19f, 0.55f, 0.9f},
                                {1.50f, 0.40f, 0.7f},  {2.00f, 0.50f, 0.6f}, {2.51f, 0.25f, 0.4f},
                                {2.66f, 0.20f, 0.35f}, {3.01f, 0.18f, 0.3f}, {4.10f, 0.10f, 0.2f}};
    const float f0 = 620.0f;
    const Signal click = Band(n, 51, Biquad::Type::HighPass, 3000.0f, 0.7f, false);
    for (auto [at, level] : {std::pair{0.0f, 1.0f}, std::pair{0.62f, 0.8f}}) {
        const std::size_t i = static_cast<std::size_t>(at * RATE);
        for (const Partial& p : partials) AddRing(s, i, f0 * p.ratio, level * p.amplitude, p.tau, false);
        AddBurst(s, i, click, level * 0.5f, 0.0005f, 0.003f, false);
    }
    FadeOut(s, 0.25f);
    Finish(s, 0.89f, false);
    return s;
}

// Service brake: a shoe squealing on the tyre, wavering, over the grind of the blocks.
Signal BrakeSqueal() {
    Signal s = Silence(2.0f);
    const std::size_t n = s.size();
    Signal squeal(n, 0.0f);
    AddTone(squeal, 3150.0f, 0.5f);
    AddTone(squeal, 6300.0f, 0.08f, 0.4f);
    Signal second(n, 0.0f);
    AddTone(second, 4120.0f, 0.3f, 1.0f);
    const Signal grind = Band(n, 61, Biquad::Type::BandPass, 1600.0f, 0.8f, true);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Seconds(i);
        const float waver = 0.65f + 0.2f * std::sin(2.0f * PI * 0.5f * t) +
                            0.1f * std::sin(2.0f * PI * 3.0f * t + 1.0f) +
                            0.05f * std::sin(2.0f * PI * 7.5f * t);
        const float swap = 0.5f + 0.5f * std::sin(2.0f * PI * 1.0f * t);
        s[i] = squeal[i] * waver + second[i] * swap * 0.6f + grind[i] * 0.8f;
    }
    Finish(s, 0.65f, true);
    return s;
}

// Safe-brake release: a burst of compressed air that dies away.
Signal BrakeRelease() {
    Signal s = Silence(1.6f);
    const std::size_t n = s.size();
    Signal air = Band(n, 71, Biquad::Type::HighPass, 1500.0f, 0.7f, false);
    Biquad top(Biquad::Type::LowPass, 9000.0f, 0.7f, RATE);
    top.Run(air);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Seconds(i);
        float env = t < 0.015f ? t / 0.015f : (t < 0.2f ? 1.0f : std::exp(-(t - 0.2f) / 0.4f));
        if (t < 0.06f) env *= 1.4f;
        s[i] = air[i] * env;
    }
    FadeOut(s, 0.05f);
    Finish(s, 0.85f, false);
    return s;
}

// A bogie over a rail joint: two axle knocks with the metallic ring of the rail.
Signal WheelClack() {
    Signal s = Silence(0.45f);
    const std::size_t n = s.size();
    const Signal tick = Band(n, 81, Biquad::Type::BandPass, 2200.0f, 1.0f, false);
    for (auto [at, level] : {std::pair{0.0f, 1.0f}, std::pair{0.13f, 0.8f}}) {
        const std::size_t i = static_cast<std::size_t>(at * RATE);
        AddRing(s, i, 75.0f, level * 0.9f, 0.03f, false);
        AddRing(s, i, 1100.0f, level * 0.40f, 0.04f, false);
        AddRing(s, i, 1870.0f, level * 0.25f, 0.03f, false);
        AddRing(s, i, 2730.0f, level * 0.15f, 0.02f, false);
        AddBurst(s, i, tick, level * 2.0f, 0.0008f, 0.008f, false);
    }
    FadeOut(s, 0.03f);
    Finish(s, 0.89f, false);
    return s;
}

// A collision: a heavy thump, a broadband smash and scattered clangs of steel settling.
Signal Crash() {
    Signal s = Silence(2.5f);
    const std::size_t n = s.size();
    WhiteNoise rng(91);
    const Signal smash = Band(n, 92, Biquad::Type::LowPass, 5000.0f, 0.7f, false);
    AddBurst(s, 0, smash, 1.0f, 0.003f, 0.30f, false);
    AddRing(s, 0, 45.0f, 1.0f, 0.25f, false);
    AddRing(s, 0, 90.0f, 0.5f, 0.15f, false);
    for (int k = 0; k < 8; ++k)
        AddRing(s, 0, rng.Range(300.0f, 2500.0f), rng.Range(0.05f, 0.15f), rng.Range(0.3f, 0.8f), false);
    const Signal debris = Band(n, 93, Biquad::Type::BandPass, 2500.0f, 1.2f, false);
    for (int k = 0; k < 16; ++k) {
        const std::size_t at = static_cast<std::size_t>(rng.Range(0.2f, 1.8f) * RATE);
        const float level = rng.Range(0.1f, 0.4f) * (1.0f - Seconds(at) / 2.5f);
        AddBurst(s, at, debris, level, 0.001f, 0.02f, false);
        AddRing(s, at, rng.Range(800.0f, 3000.0f), level * 0.3f, 0.08f, false);
    }
    FadeOut(s, 0.3f);
    Finish(s, 0.89f, false);
    return s;
}

// A derailment: wheels grinding over sleepers and ballast, a deep rumble, metal scraping.
Signal DerailRumble() {
    Signal s = Silence(3.0f);
    const std::size_t n = s.size();
    const Signal rumble = Band(n, 101, Biquad::Type::LowPass, 140.0f, 0.8f, false);
    const Signal grind = Band(n, 102, Biquad::Type::BandPass, 800.0f, 0.9f, false);
    Signal scrape(n, 0.0f);
    AddTone(scrape, 1830.0f, 0.3f);
    AddTone(scrape, 2470.0f, 0.15f, 0.6f);
    WhiteNoise rng(103);
    float jitter = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = Seconds(i);
        // The sleepers pass under the wheels: a rough beat that slows as the train does.
        const float sleeper = 0.6f + 0.4f * std::sin(2.0f * PI * (9.0f * t - 1.2f * t * t));
        jitter += (rng.Next() - jitter) * 0.002f;
        const float env = t < 0.1f ? t / 0.1f : (t < 1.8f ? 1.0f : std::exp(-(t - 1.8f) / 0.45f));
        const float scraping = std::max(0.0f, std::sin(2.0f * PI * 0.7f * t + 0.5f));
        s[i] = env * (1.4f * rumble[i] * sleeper + 0.7f * grind[i] * (0.6f + 4.0f * std::fabs(jitter)) +
                      scraping * scrape[i] * 0.5f);
    }
    FadeOut(s, 0.2f);
    Finish(s, 0.89f, false);
    return s;
}

struct Entry {
    ClipSynth::Recipe recipe;
    std::function<Signal()> make;
};

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {{"diesel_loop", true, "diesel engine idling"}, DieselLoop},
        {{"electric_loop", true, "electric traction motor hum and whine"}, ElectricLoop},
        {{"steam_loop", true, "steam locomotive boiler hiss"}, SteamLoop},
        {{"steam_beat_1", false, "steam exhaust beat, first cylinder"},
         [] { return SteamBeat(111, 650.0f, 80.0f, 0.07f); }},
        {{"steam_beat_2", false, "steam exhaust beat, second cylinder"},
         [] { return SteamBeat(121, 540.0f, 68.0f, 0.08f); }},
        {{"horn", true, "three-chime air horn"}, Horn},
        {{"bell", false, "locomotive bell, two strokes"}, Bell},
        {{"brake_squeal", true, "service brake squeal"}, BrakeSqueal},
        {{"brake_release", false, "safe-brake release air hiss"}, BrakeRelease},
        {{"wheel_clack", false, "wheels over a rail joint"}, WheelClack},
        {{"crash", false, "collision"}, Crash},
        {{"derail_rumble", false, "derailment rumble"}, DerailRumble},
    };
    return entries;
}

}  // namespace

const std::vector<ClipSynth::Recipe>& ClipSynth::Catalog() {
    static const std::vector<Recipe> catalog = [] {
        std::vector<Recipe> out;
        for (const Entry& e : Entries()) out.push_back(e.recipe);
        return out;
    }();
    return catalog;
}

std::vector<float> ClipSynth::Render(std::string_view name) {
    for (const Entry& e : Entries())
        if (e.recipe.name == name) return e.make();
    return {};
}

}  // namespace engine
