// The mixer groups a source belongs to, each with its own volume under the master volume, so a
// settings menu can turn music, effects and vehicle engines up or down apart.
#pragma once

namespace engine {

enum class AudioGroup { Music, Effects, Engine };
inline constexpr int AUDIO_GROUP_COUNT = 3;

}  // namespace engine
