// Any bytes given as a model (.glb or .gltf) give a model or a refusal with a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/model/ModelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEchoToStderr(false), true);
    (void)quiet;
    std::string error;
    const auto model = engine::ModelLoader::Read(std::vector<std::uint8_t>(data, data + size), "fuzz.glb", &error);
    if (!model && error.empty()) __builtin_trap();
    return 0;
}
