#include "engine/serialization/NrbfTypes.h"

#include <iterator>

namespace engine {

std::string_view PrimitiveTypeName(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::None:
            return "none";
        case NrbfPrimitiveType::Boolean:
            return "Boolean";
        case NrbfPrimitiveType::Byte:
            return "Byte";
        case NrbfPrimitiveType::Char:
            return "Char";
        case NrbfPrimitiveType::Decimal:
            return "Decimal";
        case NrbfPrimitiveType::Double:
            return "Double";
        case NrbfPrimitiveType::Int16:
            return "Int16";
        case NrbfPrimitiveType::Int32:
            return "Int32";
        case NrbfPrimitiveType::Int64:
            return "Int64";
        case NrbfPrimitiveType::SByte:
            return "SByte";
        case NrbfPrimitiveType::Single:
            return "Single";
        case NrbfPrimitiveType::TimeSpan:
            return "TimeSpan";
        case NrbfPrimitiveType::DateTime:
            return "DateTime";
        case NrbfPrimitiveType::UInt16:
            return "UInt16";
        case NrbfPrimitiveType::UInt32:
            return "UInt32";
        case NrbfPrimitiveType::UInt64:
            return "UInt64";
        case NrbfPrimitiveType::Null:
            return "Null";
        case NrbfPrimitiveType::String:
            return "String";
    }
    return "unknown";
}

std::string_view RecordTypeName(std::uint8_t code) {
    static constexpr std::string_view names[] = {"SerializationHeader",
                                                 "ClassWithId",
                                                 "SystemClassWithMembers",
                                                 "ClassWithMembers",
                                                 "SystemClassWithMembersAndTypes",
                                                 "ClassWithMembersAndTypes",
                                                 "BinaryObjectString",
                                                 "BinaryArray",
                                                 "MemberPrimitiveTyped",
                                                 "MemberReference",
                                                 "ObjectNull",
                                                 "MessageEnd",
                                                 "BinaryLibrary",
                                                 "ObjectNullMultiple256",
                                                 "ObjectNullMultiple",
                                                 "ArraySinglePrimitive",
                                                 "ArraySingleObject",
                                                 "ArraySingleString"};
    if (code < std::size(names)) return names[code];
    if (code == 21) return "MethodCall";
    if (code == 22) return "MethodReturn";
    return "unknown";
}

bool NrbfDecimal::IsWellFormed(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (digits == 0) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    ++i;
    digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    return digits > 0 && i == text.size();
}

}  // namespace engine
