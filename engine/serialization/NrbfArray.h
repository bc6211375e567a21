// An array read from or written to a .NET binary serialisation stream: element type, shape and the
// elements in row-major order. Built by NrbfReader and by callers that hand data to NrbfWriter.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/serialization/NrbfTypes.h"
#include "engine/serialization/NrbfValue.h"

namespace engine {

class NrbfArray {
  public:
    explicit NrbfArray(NrbfTypeInfo elementType, std::vector<NrbfValue> elements = {});

    // The three single-dimension kinds the format has compact records for.
    static std::shared_ptr<NrbfArray> Primitives(NrbfPrimitiveType type, std::vector<NrbfValue> elements);
    static std::shared_ptr<NrbfArray> Strings(std::vector<NrbfValue> elements);
    static std::shared_ptr<NrbfArray> Objects(std::vector<NrbfValue> elements);

    const NrbfTypeInfo& ElementType() const { return elementType; }
    NrbfArrayShape Shape() const { return shape; }
    // Lengths per dimension. For the Single shape the element count is the length and this is ignored.
    const std::vector<std::int32_t>& Lengths() const { return lengths; }
    // Only for the offset shapes: the lower bound per dimension.
    const std::vector<std::int32_t>& LowerBounds() const { return lowerBounds; }
    void SetShape(NrbfArrayShape shape, std::vector<std::int32_t> lengths,
                  std::vector<std::int32_t> lowerBounds = {});

    const std::vector<NrbfValue>& Elements() const { return elements; }
    std::vector<NrbfValue>& Elements() { return elements; }
    std::size_t Size() const { return elements.size(); }
    const NrbfValue& At(std::size_t index) const { return elements.at(index); }

  private:
    NrbfTypeInfo elementType;
    NrbfArrayShape shape = NrbfArrayShape::Single;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;
    std::vector<NrbfValue> elements;
};

}  // namespace engine
