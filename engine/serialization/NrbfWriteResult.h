// What NrbfWriter::Write hands back: the stream bytes, or why the value cannot be written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class NrbfWriteResult {
  public:
    static NrbfWriteResult Success(std::vector<std::uint8_t> bytes) {
        NrbfWriteResult result;
        result.data = std::move(bytes);
        return result;
    }
    static NrbfWriteResult Failure(std::string message) {
        NrbfWriteResult result;
        result.message = message.empty() ? "unknown error" : std::move(message);
        return result;
    }

    bool ok() const { return message.empty(); }
    const std::string& error() const { return message; }
    const std::vector<std::uint8_t>& bytes() const { return data; }

  private:
    NrbfWriteResult() = default;

    std::vector<std::uint8_t> data;
    std::string message;
};

}  // namespace engine
