// Walks an object graph of the value model without recursion and reports the first reference cycle or
// path longer than the depth bound. NrbfReader refuses such streams and NrbfWriter such values, so every
// graph either side accepts can be walked (and destroyed) recursively by callers.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "engine/serialization/NrbfValue.h"

namespace engine {

struct NrbfGraphProblem {
    enum class Kind { Cycle, TooDeep };
    Kind kind;
    const void* node;  // the NrbfObject or NrbfArray where it was found
};

class NrbfGraphCheck {
  public:
    // Depth counts objects and arrays on the longest path, the start included.
    static std::optional<NrbfGraphProblem> Check(std::span<const NrbfValue> starts, std::size_t maxDepth);
};

}  // namespace engine
