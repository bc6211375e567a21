// Writes the value model as a .NET binary serialisation stream, laid out the way .NET writes one:
// one BinaryLibrary per library, full class metadata the first time and ClassWithId after, strings with
// ids, enumeration values inline, every other object after the root and reached through MemberReference.
// Used by the data-file utility and the tool that writes the publishing record.
#pragma once

#include <cstddef>

#include "engine/serialization/NrbfTypes.h"
#include "engine/serialization/NrbfValue.h"
#include "engine/serialization/NrbfWriteResult.h"

namespace engine {

class NrbfWriter {
  public:
    // The root must be an object, an array or a string. Values the format cannot carry (a Char that is a
    // lone surrogate, array elements of the wrong type, reference cycles, graphs deeper than the reader
    // accepts) are refused with an error rather than written.
    static NrbfWriteResult Write(const NrbfValue& root, std::size_t maxDepth = NRBF_MAX_DEPTH);
};

}  // namespace engine
