#include "engine/serialization/NrbfArray.h"

namespace engine {

NrbfArray::NrbfArray(NrbfTypeInfo elementType, std::vector<NrbfValue> elements)
    : elementType(std::move(elementType)), elements(std::move(elements)) {}

std::shared_ptr<NrbfArray> NrbfArray::Primitives(NrbfPrimitiveType type, std::vector<NrbfValue> elements) {
    return std::make_shared<NrbfArray>(NrbfTypeInfo::Primitive(type), std::move(elements));
}

std::shared_ptr<NrbfArray> NrbfArray::Strings(std::vector<NrbfValue> elements) {
    return std::make_shared<NrbfArray>(NrbfTypeInfo::String(), std::move(elements));
}

std::shared_ptr<NrbfArray> NrbfArray::Objects(std::vector<NrbfValue> elements) {
    return std::make_shared<NrbfArray>(NrbfTypeInfo::Object(), std::move(elements));
}

void NrbfArray::SetShape(NrbfArrayShape newShape, std::vector<std::int32_t> newLengths,
                         std::vector<std::int32_t> newLowerBounds) {
    shape = newShape;
    lengths = std::move(newLengths);
    lowerBounds = std::move(newLowerBounds);
}

}  // namespace engine
