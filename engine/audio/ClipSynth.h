// Recipes for the sounds the game needs (engine loops, horn, bell, brakes, wheels, crash), made from
// tones, filtered noise and envelopes. SynthClips calls it once per clip; the render tool lists it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ClipSynth {
  public:
    static constexpr int RATE = 48000;

    struct Recipe {
        std::string name;
        bool loopable;  // its end runs seamlessly into its start
        std::string description;
    };
    static const std::vector<Recipe>& Catalog();

    // Mono samples in -1..1 at RATE; empty for an unknown name. The same name always gives the same samples.
    static std::vector<float> Render(std::string_view name);
};

}  // namespace engine
