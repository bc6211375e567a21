// The synthesised clips by name ("horn", "diesel_loop", ...), made when first asked for and kept for
// the whole run. Also the AudioClip loader of Resources: "Synth/<name>" gives these, other paths
// read WAV files.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SynthClips {
  public:
    static constexpr std::string_view RESOURCE_PREFIX = "Synth/";

    static std::vector<std::string> Names();
    // Cached; nullptr with an error for an unknown name.
    static std::shared_ptr<AudioClip> Get(std::string_view name);
    // Makes every clip now, so none is made in the middle of a run. Worth it only where sound is
    // heard: it is most of a headless start.
    static void Preload();
    // How many clips have been synthesised in this process (each name once).
    static int renderedCount();
    // Installs the AudioClip loader of Resources; the audio system does this when it starts.
    static void RegisterLoader();
};

}  // namespace engine
