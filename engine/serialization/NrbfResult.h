// What NrbfReader::Read hands back: the root value, or a message naming the offset and the fault.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/serialization/NrbfObject.h"
#include "engine/serialization/NrbfValue.h"

namespace engine {

class NrbfResult {
  public:
    static NrbfResult Success(NrbfValue root, std::size_t bytesRead) {
        NrbfResult result;
        result.root = std::move(root);
        result.consumed = bytesRead;
        return result;
    }
    static NrbfResult Failure(std::string message) {
        NrbfResult result;
        result.message = message.empty() ? "unknown error" : std::move(message);
        return result;
    }

    bool ok() const { return message.empty(); }
    const std::string& error() const { return message; }
    const NrbfValue& value() const { return root; }
    // The root when it is an object, else nullptr.
    std::shared_ptr<NrbfObject> object() const { return root.ObjectRef(); }
    // Up to and including the message end; bytes after it are left to the caller.
    std::size_t bytesRead() const { return consumed; }

  private:
    NrbfResult() = default;

    NrbfValue root;
    std::string message;
    std::size_t consumed = 0;
};

}  // namespace engine
