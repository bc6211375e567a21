#include "engine/serialization/NrbfValue.h"

#include <limits>

#include "engine/core/LogEscape.h"
#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfObject.h"

namespace engine {

bool NrbfValue::IsNull() const {
    if (std::holds_alternative<std::monostate>(storage)) return true;
    if (const auto* object = As<std::shared_ptr<NrbfObject>>()) return !*object;
    if (const auto* array = As<std::shared_ptr<NrbfArray>>()) return !*array;
    return false;
}

const NrbfObject* NrbfValue::AsObject() const {
    const auto* ref = As<std::shared_ptr<NrbfObject>>();
    return ref ? ref->get() : nullptr;
}

std::shared_ptr<NrbfObject> NrbfValue::ObjectRef() const {
    const auto* ref = As<std::shared_ptr<NrbfObject>>();
    return ref ? *ref : nullptr;
}

std::shared_ptr<NrbfArray> NrbfValue::ArrayRef() const {
    const auto* ref = As<std::shared_ptr<NrbfArray>>();
    return ref ? *ref : nullptr;
}

std::optional<std::int64_t> NrbfValue::AsInteger() const {
    return std::visit(
        [](const auto& v) -> std::optional<std::int64_t> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::uint64_t>) {
                if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    return std::nullopt;
                return static_cast<std::int64_t>(v);
            } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                 !std::is_same_v<T, char16_t>) {
                return static_cast<std::int64_t>(v);
            } else {
                return std::nullopt;
            }
        },
        storage);
}

NrbfPrimitiveType NrbfValue::PrimitiveType() const {
    return std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return NrbfPrimitiveType::Boolean;
            else if constexpr (std::is_same_v<T, std::uint8_t>)
                return NrbfPrimitiveType::Byte;
            else if constexpr (std::is_same_v<T, char16_t>)
                return NrbfPrimitiveType::Char;
            else if constexpr (std::is_same_v<T, NrbfDecimal>)
                return NrbfPrimitiveType::Decimal;
            else if constexpr (std::is_same_v<T, double>)
                return NrbfPrimitiveType::Double;
            else if constexpr (std::is_same_v<T, std::int16_t>)
                return NrbfPrimitiveType::Int16;
            else if constexpr (std::is_same_v<T, std::int32_t>)
                return NrbfPrimitiveType::Int32;
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return NrbfPrimitiveType::Int64;
            else if constexpr (std::is_same_v<T, std::int8_t>)
                return NrbfPrimitiveType::SByte;
            else if constexpr (std::is_same_v<T, float>)
                return NrbfPrimitiveType::Single;
            else if constexpr (std::is_same_v<T, NrbfTimeSpan>)
                return NrbfPrimitiveType::TimeSpan;
            else if constexpr (std::is_same_v<T, NrbfDateTime>)
                return NrbfPrimitiveType::DateTime;
            else if constexpr (std::is_same_v<T, std::uint16_t>)
                return NrbfPrimitiveType::UInt16;
            else if constexpr (std::is_same_v<T, std::uint32_t>)
                return NrbfPrimitiveType::UInt32;
            else if constexpr (std::is_same_v<T, std::uint64_t>)
                return NrbfPrimitiveType::UInt64;
            else
                return NrbfPrimitiveType::None;
        },
        storage);
}

std::string NrbfValue::KindName() const {
    if (IsNull()) return "null";
    if (Is<std::string>()) return "string";
    // The class name comes from the stream and ends up in refusal messages.
    if (const auto* object = AsObject()) return "object " + LogEscape::Text(object->ClassName(), 64);
    if (Is<std::shared_ptr<NrbfArray>>()) return "array";
    return std::string(PrimitiveTypeName(PrimitiveType()));
}

}  // namespace engine
