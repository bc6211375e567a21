// Vocabulary of the .NET binary object-serialisation format: record kinds, remoting types and the
// small value types that have no plain C++ equivalent. Shared by NrbfReader, NrbfWriter and the value model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Deepest nesting of records, and longest chain of object references, that reader and writer accept.
inline constexpr std::size_t NRBF_MAX_DEPTH = 64;

enum class NrbfRecordType : std::uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Wire codes; None (0) marks "not a primitive" in the value model and never appears in a stream.
enum class NrbfPrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// A primitive type that may be carried as a value (Null and String travel as records instead).
constexpr bool IsValuePrimitive(std::uint8_t code) {
    return (code >= 1 && code <= 16 && code != 4);
}

constexpr bool HasLowerBounds(NrbfArrayShape shape) {
    return shape == NrbfArrayShape::SingleOffset || shape == NrbfArrayShape::JaggedOffset ||
           shape == NrbfArrayShape::RectangularOffset;
}

// Fewest bytes one value of the type takes on the wire; used to check counts before allocating.
constexpr std::size_t PrimitiveMinSize(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16:
            return 2;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single:
            return 4;
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime:
            return 8;
        default:
            return 1;
    }
}

std::string_view PrimitiveTypeName(NrbfPrimitiveType type);
std::string_view RecordTypeName(std::uint8_t code);

// Decimal travels as its invariant text ("-12.50"); kept as text so no precision is lost.
struct NrbfDecimal {
    std::string text;
    bool operator==(const NrbfDecimal&) const = default;
    // Optional minus sign, digits, optionally a point and more digits.
    static bool IsWellFormed(std::string_view text);
};

// 100 ns ticks since 0001-01-01; kind 0 no time zone, 1 UTC, 2 local (3 is local, ambiguous DST).
struct NrbfDateTime {
    std::int64_t ticks = 0;
    std::uint8_t kind = 0;
    bool operator==(const NrbfDateTime&) const = default;
    static constexpr std::int64_t MAX_TICKS = (std::int64_t{1} << 62) - 1;
};

struct NrbfTimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const NrbfTimeSpan&) const = default;
};

// The remoting type of a member or array element, with its additional information.
struct NrbfTypeInfo {
    NrbfBinaryType type = NrbfBinaryType::Object;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                                  // SystemClass and Class
    std::string libraryName;                                // Class

    bool operator==(const NrbfTypeInfo&) const = default;

    static NrbfTypeInfo Primitive(NrbfPrimitiveType p) { return {NrbfBinaryType::Primitive, p, {}, {}}; }
    static NrbfTypeInfo String() { return {NrbfBinaryType::String, NrbfPrimitiveType::None, {}, {}}; }
    static NrbfTypeInfo Object() { return {NrbfBinaryType::Object, NrbfPrimitiveType::None, {}, {}}; }
    static NrbfTypeInfo SystemClass(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitiveType::None, std::move(name), {}};
    }
    static NrbfTypeInfo Class(std::string name, std::string library) {
        return {NrbfBinaryType::Class, NrbfPrimitiveType::None, std::move(name), std::move(library)};
    }
    static NrbfTypeInfo ObjectArray() {
        return {NrbfBinaryType::ObjectArray, NrbfPrimitiveType::None, {}, {}};
    }
    static NrbfTypeInfo StringArray() {
        return {NrbfBinaryType::StringArray, NrbfPrimitiveType::None, {}, {}};
    }
    static NrbfTypeInfo PrimitiveArray(NrbfPrimitiveType p) {
        return {NrbfBinaryType::PrimitiveArray, p, {}, {}};
    }
};

}  // namespace engine
