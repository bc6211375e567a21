#include "engine/audio/SynthClips.h"

#include <map>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

int rendered = 0;

std::shared_ptr<AudioClip> LoadClip(std::string_view path) {
    if (path.starts_with(SynthClips::RESOURCE_PREFIX))
        return SynthClips::Get(path.substr(SynthClips::RESOURCE_PREFIX.size()));
    std::string wavPath = std::string(path) + ".wav";
    auto bytes = Resources::LoadBytes(wavPath);
    if (!bytes) bytes = Resources::LoadBytes(path);
    if (!bytes) {
        Log::Error("AudioClip '" + std::string(path) + "' not found");
        return nullptr;
    }
    std::string error;
    auto clip = WavCodec::Decode(std::string(path), *bytes, error);
    if (!clip) Log::Error("AudioClip '" + std::string(path) + "': " + error);
    return clip;
}
}  // namespace

std::vector<std::string> SynthClips::Names() {
    std::vector<std::string> names;
    for (const auto& r : ClipSynth::Catalog()) names.push_back(r.name);
    return names;
}

std::shared_ptr<AudioClip> SynthClips::Get(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::vector<float> samples = ClipSynth::Render(name);
    if (samples.empty()) {
        Log::Error("No synthesised clip named '" + std::string(name) + "'");
        return nullptr;
    }
    ++rendered;
    auto clip = AudioClip::FromFloat(std::string(name), samples, ClipSynth::RATE);
    cache.emplace(std::string(name), clip);
    return clip;
}

void SynthClips::Preload() {
    for (const auto& r : ClipSynth::Catalog()) Get(r.name);
}

int SynthClips::renderedCount() {
    return rendered;
}

void SynthClips::RegisterLoader() {
    Resources::RegisterLoader<AudioClip>(LoadClip);
}

}  // namespace engine
