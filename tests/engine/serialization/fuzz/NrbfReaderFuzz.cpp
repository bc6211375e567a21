// libFuzzer entry for NrbfReader: any input must be read or refused without a fault, and an accepted
// stream must come back unchanged through NrbfWriter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "tests/engine/serialization/NrbfTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    // Smaller budgets keep each run quick; the checks exercised are the same.
    NrbfReaderLimits limits;
    limits.maxValues = 1 << 16;
    limits.maxStringBytes = 1 << 20;
    const NrbfResult result = NrbfReader::Read(std::span(data, size), limits);
    if (!result.ok()) {
        // Format errors name their offset; anything else means the reader hit an internal fault.
        if (result.error().rfind("offset ", 0) != 0) std::abort();
        return 0;
    }
    const NrbfWriteResult written = NrbfWriter::Write(result.value());
    if (!written.ok()) std::abort();
    const NrbfResult reread = NrbfReader::Read(written.bytes());
    if (!reread.ok() || !testing::Difference(result.value(), reread.value()).empty()) std::abort();
    return 0;
}
