// Raised inside NrbfReader when the stream is malformed; Read turns it into a failed NrbfResult.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

class NrbfFormatError : public std::runtime_error {
  public:
    NrbfFormatError(std::size_t offset, const std::string& message)
        : std::runtime_error("offset " + std::to_string(offset) + ": " + message),
          at(offset),
          text(message) {}

    std::size_t Offset() const { return at; }
    // The message without the offset, for adding context on the way out.
    const std::string& Message() const { return text; }

  private:
    std::size_t at;
    std::string text;
};

}  // namespace engine
