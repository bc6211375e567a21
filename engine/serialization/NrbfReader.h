// Reads a .NET binary serialisation stream into the value model. Used for the publishing record and the
// data-file utility, whose bytes come from files a user can replace: the reader treats every stream as
// hostile. It reads only inside the buffer, checks every length and count against the bytes left (or a
// limit) before allocating, recurses no deeper than the depth limit, and refuses malformed input with an
// error that names the offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/serialization/NrbfResult.h"

namespace engine {

struct NrbfReaderLimits {
    // Nesting of records inside records, and the longest chain of references between objects.
    std::size_t maxDepth = NRBF_MAX_DEPTH;
    // Records that carry an object id (objects, arrays, strings).
    std::size_t maxObjects = 100000;
    // Members and array elements in total; a short null-run record can stand for many elements.
    std::size_t maxValues = std::size_t{1} << 20;
    // Bytes of strings and names the result holds; a referenced string is counted once per reference.
    std::size_t maxStringBytes = std::size_t{64} << 20;
};

class NrbfReader {
  public:
    // The root object (or array or string) named by the stream's header. All member references are
    // resolved; a stream whose references form a cycle is refused. Bytes after the message end are ignored.
    static NrbfResult Read(std::span<const std::uint8_t> bytes, const NrbfReaderLimits& limits = {});
};

}  // namespace engine
