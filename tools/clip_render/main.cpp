// Renders every synthesised clip to a WAV file and prints its level, length, clipping, brightness and
// loop seam, so the sounds can be listened to and checked without the game.
//   ringline_clip_render [--out DIR] [--only NAME]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/SynthClips.h"
#include "engine/audio/WavCodec.h"

using namespace engine;

namespace {
int Usage() {
    std::fprintf(stderr, "usage: ringline_clip_render [--out DIR] [--only NAME]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "clips";
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--only" && i + 1 < argc)
            only = argv[++i];
        else
            return Usage();
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }

    std::printf("%-14s %6s %8s %8s %7s %9s %9s %6s  %s\n", "clip", "len s", "peak dB", "rms dB", "clipped",
                "centre Hz", "strong Hz", "seam", "");
    int problems = 0, written = 0;
    for (const ClipSynth::Recipe& recipe : ClipSynth::Catalog()) {
        if (!only.empty() && recipe.name != only) continue;
        const auto started = std::chrono::steady_clock::now();
        auto clip = SynthClips::Get(recipe.name);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        if (!clip) return 1;
        const ClipStats st = ClipAnalysis::Measure(*clip);
        // A loop's seam should be no rougher than its ordinary steps; one-shots end in silence.
        const bool loud = st.peakDb > -6.0f && st.rmsDb > -30.0f;
        const bool seamOk = !recipe.loopable || st.seamJump <= 1.0f;
        const bool ok = st.clipped == 0 && loud && seamOk && std::abs(st.dcOffset) < 0.01f;
        if (!ok) ++problems;
        std::printf("%-14s %6.2f %8.1f %8.1f %7zu %9.0f %9.0f %6.2f  %s%s (%.1f ms)\n", recipe.name.c_str(),
                    st.seconds, st.peakDb, st.rmsDb, st.clipped, st.centroidHz, st.dominantHz, st.seamJump,
                    ok ? "" : "CHECK ", recipe.description.c_str(), ms);
        const auto bytes = WavCodec::Encode(*clip);
        std::ofstream file(out / (recipe.name + ".wav"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", (out / (recipe.name + ".wav")).string().c_str());
            return 1;
        }
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "no clip named '%s'\n", only.c_str());
        return 1;
    }
    std::printf("%d clip(s) written to %s%s\n", written, out.string().c_str(),
                problems ? ", some need a check" : "");
    return problems ? 1 : 0;
}
