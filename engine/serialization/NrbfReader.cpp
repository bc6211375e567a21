#include "engine/serialization/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/LogEscape.h"
#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfByteCursor.h"
#include "engine/serialization/NrbfFormatError.h"
#include "engine/serialization/NrbfGraphCheck.h"
#include "engine/serialization/NrbfObject.h"

namespace engine {
namespace {

using Record = NrbfRecordType;

constexpr std::int32_t MAX_ARRAY_RANK = 32;

struct ClassLayout {
    std::string name;
    std::string libraryName;
    std::vector<std::string> memberNames;
    bool typed = false;
    std::vector<NrbfTypeInfo> memberTypes;
    std::size_t textBytes = 0;  // name bytes each instance copies
};

using Entity = std::variant<std::shared_ptr<NrbfObject>, std::shared_ptr<NrbfArray>, std::string>;

struct EntityInfo {
    std::int32_t id;
    std::size_t offset;
};

// A member or element slot whose value is a reference, filled in once every record is read.
struct Fixup {
    NrbfObject* object;
    NrbfArray* array;
    std::size_t index;
    std::int32_t id;
    std::size_t offset;
    bool stringOnly;  // an element of a string array
};

// What one record in a value position stands for.
struct Slot {
    NrbfValue value;
    std::optional<std::int32_t> reference;
    std::size_t nulls = 0;
    std::uint8_t record = 0;
    std::size_t offset = 0;
};

bool IsRecord(std::uint8_t code, Record record) {
    return code == static_cast<std::uint8_t>(record);
}

// A name from the stream for an error message: quoted, escaped and cut short, so a hostile stream cannot
// fill or forge log lines through its errors.
std::string Quote(std::string_view name) {
    return "\"" + LogEscape::Text(name, 64) + "\"";
}

std::string RecordLabel(std::uint8_t code) {
    const std::string_view name = RecordTypeName(code);
    if (name == "unknown") return "unknown record type " + std::to_string(code);
    return std::string(name) + " record";
}

class ReadSession {
  public:
    ReadSession(std::span<const std::uint8_t> bytes, const NrbfReaderLimits& limits)
        : cursor(bytes), limits(limits) {}
    ReadSession(const ReadSession&) = delete;
    ReadSession& operator=(const ReadSession&) = delete;

    // Objects may point at each other; emptying them all guarantees nothing is kept alive by a cycle
    // when a stream is refused.
    ~ReadSession() {
        if (succeeded) return;
        for (auto& [id, entity] : entities) {
            if (auto* object = std::get_if<std::shared_ptr<NrbfObject>>(&entity)) (*object)->Clear();
            if (auto* array = std::get_if<std::shared_ptr<NrbfArray>>(&entity)) (*array)->Elements().clear();
        }
    }

    NrbfResult Run() {
        const std::int32_t rootId = ReadHeader();
        for (;;) {
            const std::size_t at = cursor.Offset();
            if (cursor.Remaining() == 0) cursor.Fail(at, "stream ends without a MessageEnd record");
            const std::uint8_t code = cursor.U8("record type");
            if (IsRecord(code, Record::MessageEnd)) break;
            if (IsRecord(code, Record::BinaryLibrary)) {
                ReadLibrary(at);
                continue;
            }
            if (!IsTopLevelRecord(code)) RefuseTopLevel(code, at);
            ReadRecordBody(code, at, 1);
        }
        ResolveReferences();
        NrbfValue root = RootValue(rootId);
        CheckGraph();
        succeeded = true;
        return NrbfResult::Success(std::move(root), cursor.Offset());
    }

  private:
    std::int32_t ReadHeader() {
        if (cursor.Remaining() == 0) cursor.Fail(0, "empty stream");
        const std::uint8_t code = cursor.U8("record type");
        if (!IsRecord(code, Record::SerializationHeader)) {
            cursor.Fail(0, "missing SerializationHeader (stream starts with " + RecordLabel(code) + ")");
        }
        const std::int32_t rootId = cursor.I32("header root id");
        cursor.I32("header id");
        const std::size_t versionAt = cursor.Offset();
        const std::int32_t major = cursor.I32("header major version");
        const std::int32_t minor = cursor.I32("header minor version");
        if (major != 1 || minor != 0) {
            cursor.Fail(versionAt,
                        "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        return rootId;
    }

    [[noreturn]] void RefuseTopLevel(std::uint8_t code, std::size_t at) const {
        if (code == 21 || code == 22) cursor.Fail(at, RecordLabel(code) + " is not supported");
        if (RecordTypeName(code) == "unknown") cursor.Fail(at, RecordLabel(code));
        cursor.Fail(at, RecordLabel(code) + " is not allowed at top level");
    }

    static bool IsTopLevelRecord(std::uint8_t code) {
        switch (static_cast<Record>(code)) {
            case Record::ClassWithId:
            case Record::SystemClassWithMembers:
            case Record::ClassWithMembers:
            case Record::SystemClassWithMembersAndTypes:
            case Record::ClassWithMembersAndTypes:
            case Record::BinaryObjectString:
            case Record::BinaryArray:
            case Record::ArraySinglePrimitive:
            case Record::ArraySingleObject:
            case Record::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    void ReadLibrary(std::size_t at) {
        const std::int32_t id = cursor.I32("library id");
        std::string name = cursor.LengthPrefixedString("library name");
        SpendText(name.size(), at);
        if (!libraries.emplace(id, std::move(name)).second) {
            cursor.Fail(at, "duplicate library id " + std::to_string(id));
        }
    }

    const std::string& LibraryName(std::int32_t id, std::size_t at) {
        auto found = libraries.find(id);
        if (found == libraries.end()) {
            cursor.Fail(at,
                        "library id " + std::to_string(id) + " is not defined by an earlier BinaryLibrary");
        }
        return found->second;
    }

    // A record where a member or element value is expected. Library records may precede it.
    Slot ReadValueRecord(std::size_t depth) {
        for (;;) {
            const std::size_t at = cursor.Offset();
            const std::uint8_t code = cursor.U8("record type");
            if (IsRecord(code, Record::BinaryLibrary)) {
                ReadLibrary(at);
                continue;
            }
            return ReadRecordBody(code, at, depth);
        }
    }

    Slot ReadRecordBody(std::uint8_t code, std::size_t at, std::size_t depth) {
        Slot slot;
        slot.record = code;
        slot.offset = at;
        switch (static_cast<Record>(code)) {
            case Record::ClassWithId:
            case Record::SystemClassWithMembers:
            case Record::ClassWithMembers:
            case Record::SystemClassWithMembersAndTypes:
            case Record::ClassWithMembersAndTypes:
                CheckDepth(depth, at);
                slot.value = ReadClass(code, at, depth);
                break;
            case Record::BinaryObjectString: {
                const std::int32_t id = cursor.I32("string object id");
                std::string text = cursor.LengthPrefixedString("string value");
                SpendText(text.size() * 2, at);  // the table keeps one copy for references
                Register(id, text, at);
                slot.value = std::move(text);
                break;
            }
            case Record::BinaryArray:
                CheckDepth(depth, at);
                slot.value = ReadBinaryArray(at, depth);
                break;
            case Record::ArraySinglePrimitive:
                slot.value = ReadArraySinglePrimitive(at);
                break;
            case Record::ArraySingleObject:
            case Record::ArraySingleString:
                CheckDepth(depth, at);
                slot.value = ReadArraySingleRecords(code, at, depth);
                break;
            case Record::MemberPrimitiveTyped: {
                const std::uint8_t type = cursor.U8("primitive type");
                if (!IsValuePrimitive(type)) cursor.Fail(at + 1, BadPrimitiveMessage(type));
                slot.value =
                    ReadPrimitive(static_cast<NrbfPrimitiveType>(type), "MemberPrimitiveTyped value");
                break;
            }
            case Record::MemberReference:
                slot.reference = cursor.I32("reference id");
                break;
            case Record::ObjectNull:
                slot.nulls = 1;
                break;
            case Record::ObjectNullMultiple256:
                slot.nulls = cursor.U8("null count");
                if (slot.nulls == 0) cursor.Fail(at, "ObjectNullMultiple256 with a count of 0");
                break;
            case Record::ObjectNullMultiple: {
                const std::int32_t count = cursor.I32("null count");
                if (count <= 0) {
                    cursor.Fail(at, "ObjectNullMultiple with a count of " + std::to_string(count));
                }
                slot.nulls = static_cast<std::size_t>(count);
                break;
            }
            default:
                if (code == 21 || code == 22) cursor.Fail(at, RecordLabel(code) + " is not supported");
                if (code <= static_cast<std::uint8_t>(Record::ArraySingleString)) {
                    cursor.Fail(at, "unexpected " + RecordLabel(code));
                }
                cursor.Fail(at, RecordLabel(code));
        }
        return slot;
    }

    // Only records that hold other records recurse, so only they count towards the depth.
    void CheckDepth(std::size_t depth, std::size_t at) const {
        if (depth > limits.maxDepth) {
            cursor.Fail(at, "records nested deeper than " + std::to_string(limits.maxDepth) + " levels");
        }
    }

    std::shared_ptr<NrbfObject> ReadClass(std::uint8_t code, std::size_t at, std::size_t depth) {
        std::int32_t objectId = 0;
        std::shared_ptr<const ClassLayout> layout;
        const bool withId = IsRecord(code, Record::ClassWithId);
        if (withId) {
            objectId = cursor.I32("object id");
            const std::int32_t metadataId = cursor.I32("metadata id");
            auto found = layouts.find(metadataId);
            if (found == layouts.end()) {
                cursor.Fail(at, "ClassWithId refers to metadata of object id " + std::to_string(metadataId) +
                                    ", which no earlier class record defines");
            }
            layout = found->second;
        } else {
            objectId = cursor.I32("object id");
            layout = ReadLayout(code);
        }
        SpendText(layout->textBytes, at);
        auto object = std::make_shared<NrbfObject>(layout->name, layout->libraryName);
        Register(objectId, object, at);
        if (!withId) layouts.emplace(objectId, layout);
        ReadMembers(*object, *layout, at, depth);
        return object;
    }

    std::shared_ptr<const ClassLayout> ReadLayout(std::uint8_t code) {
        auto layout = std::make_shared<ClassLayout>();
        layout->name = cursor.LengthPrefixedString("class name");
        const std::size_t countAt = cursor.Offset();
        const std::int32_t count = cursor.I32("member count");
        if (count < 0) cursor.Fail(countAt, "negative member count " + std::to_string(count));
        // Every member name takes at least its length byte.
        if (static_cast<std::size_t>(count) > cursor.Remaining()) {
            cursor.Fail(countAt, "member count " + std::to_string(count) + " exceeds the " +
                                     std::to_string(cursor.Remaining()) + " bytes left");
        }
        layout->memberNames.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            layout->memberNames.push_back(cursor.LengthPrefixedString("member name"));
        }
        layout->typed = IsRecord(code, Record::SystemClassWithMembersAndTypes) ||
                        IsRecord(code, Record::ClassWithMembersAndTypes);
        if (layout->typed) ReadMemberTypes(*layout);
        if (IsRecord(code, Record::ClassWithMembers) || IsRecord(code, Record::ClassWithMembersAndTypes)) {
            const std::size_t libraryAt = cursor.Offset();
            layout->libraryName = LibraryName(cursor.I32("library id"), libraryAt);
        }
        layout->textBytes = layout->name.size() + layout->libraryName.size();
        for (const auto& name : layout->memberNames) layout->textBytes += name.size();
        return layout;
    }

    void ReadMemberTypes(ClassLayout& layout) {
        const std::size_t count = layout.memberNames.size();
        cursor.Require(count, "member types");
        std::vector<std::uint8_t> kinds(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = cursor.Offset();
            kinds[i] = cursor.U8("member type");
            if (kinds[i] > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
                cursor.Fail(at, "unknown member type " + std::to_string(kinds[i]) + " for member " +
                                    Quote(layout.memberNames[i]));
            }
        }
        layout.memberTypes.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            layout.memberTypes.push_back(ReadTypeInfo(static_cast<NrbfBinaryType>(kinds[i])));
        }
    }

    NrbfTypeInfo ReadTypeInfo(NrbfBinaryType kind) {
        NrbfTypeInfo info;
        info.type = kind;
        const std::size_t at = cursor.Offset();
        switch (kind) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: {
                const std::uint8_t type = cursor.U8("primitive type");
                if (!IsValuePrimitive(type)) cursor.Fail(at, BadPrimitiveMessage(type));
                info.primitive = static_cast<NrbfPrimitiveType>(type);
                break;
            }
            case NrbfBinaryType::SystemClass:
                info.className = cursor.LengthPrefixedString("system class name");
                SpendText(info.className.size(), at);
                break;
            case NrbfBinaryType::Class: {
                info.className = cursor.LengthPrefixedString("class name");
                const std::size_t libraryAt = cursor.Offset();
                info.libraryName = LibraryName(cursor.I32("library id"), libraryAt);
                SpendText(info.className.size() + info.libraryName.size(), at);
                break;
            }
            default:
                break;
        }
        return info;
    }

    static std::string BadPrimitiveMessage(std::uint8_t type) {
        if (type == static_cast<std::uint8_t>(NrbfPrimitiveType::Null) ||
            type == static_cast<std::uint8_t>(NrbfPrimitiveType::String)) {
            return "primitive type " + std::string(PrimitiveTypeName(static_cast<NrbfPrimitiveType>(type))) +
                   " is not allowed here";
        }
        return "unknown primitive type " + std::to_string(type);
    }

    void ReadMembers(NrbfObject& object, const ClassLayout& layout, std::size_t at, std::size_t depth) {
        const std::size_t count = layout.memberNames.size();
        Spend(count, at);
        auto& members = object.Members();
        members.reserve(std::min(count, cursor.Remaining()));
        std::size_t pendingNulls = 0;
        std::size_t runAt = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& name = layout.memberNames[i];
            const NrbfTypeInfo* type = layout.typed ? &layout.memberTypes[i] : nullptr;
            const bool primitive = type && type->type == NrbfBinaryType::Primitive;
            if (pendingNulls > 0) {
                if (primitive) cursor.Fail(runAt, "null run covers primitive member " + Quote(name));
                members.push_back({name, NrbfValue()});
                --pendingNulls;
                continue;
            }
            if (primitive) {
                try {
                    members.push_back(
                        {name, ReadPrimitive(type->primitive, PrimitiveTypeName(type->primitive))});
                } catch (const NrbfFormatError& error) {
                    throw NrbfFormatError(error.Offset(), error.Message() + ", in member " + Quote(name));
                }
                continue;
            }
            Slot slot = ReadValueRecord(depth + 1);
            members.push_back({name, NrbfValue()});
            if (slot.reference) {
                fixups.push_back({&object, nullptr, members.size() - 1, *slot.reference, slot.offset, false});
            } else if (slot.nulls > 0) {
                pendingNulls = slot.nulls - 1;
                runAt = slot.offset;
            } else {
                members.back().value = std::move(slot.value);
            }
        }
        if (pendingNulls > 0) {
            cursor.Fail(runAt, "null run goes " + std::to_string(pendingNulls) + " past the last member of " +
                                   Quote(layout.name));
        }
    }

    NrbfValue ReadPrimitive(NrbfPrimitiveType type, std::string_view what) {
        switch (type) {
            case NrbfPrimitiveType::Boolean:
                return cursor.U8(what) != 0;
            case NrbfPrimitiveType::Byte:
                return cursor.U8(what);
            case NrbfPrimitiveType::SByte:
                return static_cast<std::int8_t>(cursor.U8(what));
            case NrbfPrimitiveType::Char:
                return cursor.Utf8Char(what);
            case NrbfPrimitiveType::Decimal: {
                const std::size_t at = cursor.Offset();
                NrbfDecimal value{cursor.LengthPrefixedString(what)};
                if (!NrbfDecimal::IsWellFormed(value.text))
                    cursor.Fail(at, "malformed Decimal text in " + std::string(what));
                SpendText(value.text.size(), at);
                return value;
            }
            case NrbfPrimitiveType::Double:
                return std::bit_cast<double>(cursor.U64(what));
            case NrbfPrimitiveType::Single:
                return std::bit_cast<float>(cursor.U32(what));
            case NrbfPrimitiveType::Int16:
                return static_cast<std::int16_t>(cursor.U16(what));
            case NrbfPrimitiveType::UInt16:
                return cursor.U16(what);
            case NrbfPrimitiveType::Int32:
                return cursor.I32(what);
            case NrbfPrimitiveType::UInt32:
                return cursor.U32(what);
            case NrbfPrimitiveType::Int64:
                return static_cast<std::int64_t>(cursor.U64(what));
            case NrbfPrimitiveType::UInt64:
                return cursor.U64(what);
            case NrbfPrimitiveType::TimeSpan:
                return NrbfTimeSpan{static_cast<std::int64_t>(cursor.U64(what))};
            case NrbfPrimitiveType::DateTime: {
                const std::uint64_t raw = cursor.U64(what);
                return NrbfDateTime{static_cast<std::int64_t>(raw & NrbfDateTime::MAX_TICKS),
                                    static_cast<std::uint8_t>(raw >> 62)};
            }
            default:
                cursor.Fail(cursor.Offset(), BadPrimitiveMessage(static_cast<std::uint8_t>(type)));
        }
    }

    std::shared_ptr<NrbfArray> ReadArraySinglePrimitive(std::size_t at) {
        const std::int32_t id = cursor.I32("array object id");
        const std::int32_t length = ReadLength("array length");
        const std::size_t typeAt = cursor.Offset();
        const std::uint8_t code = cursor.U8("array primitive type");
        if (!IsValuePrimitive(code)) cursor.Fail(typeAt, BadPrimitiveMessage(code));
        const auto type = static_cast<NrbfPrimitiveType>(code);
        auto array = std::make_shared<NrbfArray>(NrbfTypeInfo::Primitive(type));
        array->SetShape(NrbfArrayShape::Single, {length});
        Register(id, array, at);
        ReadPrimitiveElements(*array, static_cast<std::size_t>(length), at);
        return array;
    }

    std::shared_ptr<NrbfArray> ReadArraySingleRecords(std::uint8_t code, std::size_t at, std::size_t depth) {
        const std::int32_t id = cursor.I32("array object id");
        const std::int32_t length = ReadLength("array length");
        const bool strings = IsRecord(code, Record::ArraySingleString);
        auto array = std::make_shared<NrbfArray>(strings ? NrbfTypeInfo::String() : NrbfTypeInfo::Object());
        array->SetShape(NrbfArrayShape::Single, {length});
        Register(id, array, at);
        ReadRecordElements(*array, static_cast<std::size_t>(length), depth, strings);
        return array;
    }

    std::shared_ptr<NrbfArray> ReadBinaryArray(std::size_t at, std::size_t depth) {
        const std::int32_t id = cursor.I32("array object id");
        const std::size_t shapeAt = cursor.Offset();
        const std::uint8_t shapeCode = cursor.U8("array shape");
        if (shapeCode > static_cast<std::uint8_t>(NrbfArrayShape::RectangularOffset)) {
            cursor.Fail(shapeAt, "unknown array shape " + std::to_string(shapeCode));
        }
        const auto shape = static_cast<NrbfArrayShape>(shapeCode);
        const std::size_t rankAt = cursor.Offset();
        const std::int32_t rank = cursor.I32("array rank");
        const bool rectangular =
            shape == NrbfArrayShape::Rectangular || shape == NrbfArrayShape::RectangularOffset;
        if (rank < 1 || rank > MAX_ARRAY_RANK || (!rectangular && rank != 1)) {
            cursor.Fail(rankAt, "array rank " + std::to_string(rank) + " is not valid for its shape");
        }
        std::vector<std::int32_t> lengths;
        std::uint64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            lengths.push_back(ReadLength("array length"));
            total *= static_cast<std::uint64_t>(lengths.back());
            // Checked as it grows so the product cannot overflow.
            if (total > limits.maxValues) {
                cursor.Fail(rankAt, "array of more than " + std::to_string(limits.maxValues) + " elements");
            }
        }
        std::vector<std::int32_t> lowerBounds;
        if (HasLowerBounds(shape)) {
            for (std::int32_t i = 0; i < rank; ++i) lowerBounds.push_back(cursor.I32("array lower bound"));
        }
        const std::size_t typeAt = cursor.Offset();
        const std::uint8_t kind = cursor.U8("array element type");
        if (kind > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
            cursor.Fail(typeAt, "unknown array element type " + std::to_string(kind));
        }
        auto array = std::make_shared<NrbfArray>(ReadTypeInfo(static_cast<NrbfBinaryType>(kind)));
        array->SetShape(shape, std::move(lengths), std::move(lowerBounds));
        Register(id, array, at);
        if (array->ElementType().type == NrbfBinaryType::Primitive) {
            ReadPrimitiveElements(*array, static_cast<std::size_t>(total), at);
        } else {
            ReadRecordElements(*array, static_cast<std::size_t>(total), depth,
                               array->ElementType().type == NrbfBinaryType::String);
        }
        return array;
    }

    std::int32_t ReadLength(std::string_view what) {
        const std::size_t at = cursor.Offset();
        const std::int32_t length = cursor.I32(what);
        if (length < 0) cursor.Fail(at, "negative " + std::string(what) + " " + std::to_string(length));
        return length;
    }

    void ReadPrimitiveElements(NrbfArray& array, std::size_t count, std::size_t at) {
        const NrbfPrimitiveType type = array.ElementType().primitive;
        if (count > cursor.Remaining() / PrimitiveMinSize(type)) {
            cursor.Fail(at, "array of " + std::to_string(count) + " " + std::string(PrimitiveTypeName(type)) +
                                " values exceeds the " + std::to_string(cursor.Remaining()) + " bytes left");
        }
        Spend(count, at);
        auto& elements = array.Elements();
        elements.reserve(count);
        for (std::size_t i = 0; i < count; ++i) elements.push_back(ReadPrimitive(type, "array element"));
    }

    void ReadRecordElements(NrbfArray& array, std::size_t count, std::size_t depth, bool stringsOnly) {
        auto& elements = array.Elements();
        // The length is not bounded by the bytes left (null runs are short), so grow as records arrive.
        elements.reserve(std::min(count, cursor.Remaining()));
        while (elements.size() < count) {
            Slot slot = ReadValueRecord(depth + 1);
            if (stringsOnly && !slot.reference && slot.nulls == 0 &&
                !IsRecord(slot.record, Record::BinaryObjectString)) {
                cursor.Fail(slot.offset, "string array element is a " + RecordLabel(slot.record));
            }
            if (slot.nulls > 0) {
                if (slot.nulls > count - elements.size()) {
                    cursor.Fail(slot.offset, "null run of " + std::to_string(slot.nulls) +
                                                 " overflows an array of " + std::to_string(count) +
                                                 " elements");
                }
                Spend(slot.nulls, slot.offset);
                elements.resize(elements.size() + slot.nulls);
                continue;
            }
            Spend(1, slot.offset);
            elements.push_back(std::move(slot.value));
            if (slot.reference) {
                fixups.push_back(
                    {nullptr, &array, elements.size() - 1, *slot.reference, slot.offset, stringsOnly});
            }
        }
    }

    void Register(std::int32_t id, Entity entity, std::size_t at) {
        if (entities.size() >= limits.maxObjects) {
            cursor.Fail(at, "more than " + std::to_string(limits.maxObjects) + " objects");
        }
        const void* node = nullptr;
        if (auto* object = std::get_if<std::shared_ptr<NrbfObject>>(&entity)) node = object->get();
        if (auto* array = std::get_if<std::shared_ptr<NrbfArray>>(&entity)) node = array->get();
        if (!entities.emplace(id, std::move(entity)).second) {
            cursor.Fail(at, "duplicate object id " + std::to_string(id));
        }
        if (node) nodes.emplace(node, EntityInfo{id, at});
    }

    void Spend(std::size_t count, std::size_t at) {
        if (count > limits.maxValues - values) {
            cursor.Fail(at, "more than " + std::to_string(limits.maxValues) + " members and elements");
        }
        values += count;
    }

    void SpendText(std::size_t count, std::size_t at) {
        if (count > limits.maxStringBytes - textBytes) {
            cursor.Fail(at, "more than " + std::to_string(limits.maxStringBytes) + " bytes of text");
        }
        textBytes += count;
    }

    NrbfValue EntityValue(const Entity& entity) {
        if (const auto* object = std::get_if<std::shared_ptr<NrbfObject>>(&entity)) return *object;
        if (const auto* array = std::get_if<std::shared_ptr<NrbfArray>>(&entity)) return *array;
        return std::get<std::string>(entity);
    }

    void ResolveReferences() {
        for (const Fixup& fixup : fixups) {
            auto found = entities.find(fixup.id);
            if (found == entities.end()) {
                cursor.Fail(fixup.offset, "reference to object id " + std::to_string(fixup.id) +
                                              ", which the stream never defines");
            }
            const auto* text = std::get_if<std::string>(&found->second);
            if (fixup.stringOnly && !text) {
                cursor.Fail(fixup.offset, "string array element refers to object id " +
                                              std::to_string(fixup.id) + ", which is not a string");
            }
            if (text) SpendText(text->size(), fixup.offset);
            NrbfValue& slot = fixup.object ? fixup.object->Members()[fixup.index].value
                                           : fixup.array->Elements()[fixup.index];
            slot = EntityValue(found->second);
        }
    }

    NrbfValue RootValue(std::int32_t rootId) {
        auto found = entities.find(rootId);
        if (found == entities.end()) {
            cursor.Fail(1, "root object id " + std::to_string(rootId) + " is never defined");
        }
        return EntityValue(found->second);
    }

    void CheckGraph() {
        std::vector<NrbfValue> starts;
        starts.reserve(nodes.size());
        for (const auto& [id, entity] : entities) {
            if (!std::holds_alternative<std::string>(entity)) starts.push_back(EntityValue(entity));
        }
        const auto problem = NrbfGraphCheck::Check(starts, limits.maxDepth);
        if (!problem) return;
        const EntityInfo& info = nodes.at(problem->node);
        if (problem->kind == NrbfGraphProblem::Kind::Cycle) {
            cursor.Fail(info.offset, "reference cycle through object id " + std::to_string(info.id));
        }
        cursor.Fail(info.offset, "object graph deeper than " + std::to_string(limits.maxDepth) +
                                     " levels at object id " + std::to_string(info.id));
    }

    NrbfByteCursor cursor;
    const NrbfReaderLimits& limits;
    std::unordered_map<std::int32_t, Entity> entities;
    std::unordered_map<const void*, EntityInfo> nodes;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> layouts;
    std::unordered_map<std::int32_t, std::string> libraries;
    std::vector<Fixup> fixups;
    std::size_t values = 0;
    std::size_t textBytes = 0;
    bool succeeded = false;
};

}  // namespace

NrbfResult NrbfReader::Read(std::span<const std::uint8_t> bytes, const NrbfReaderLimits& limits) {
    try {
        ReadSession session(bytes, limits);
        return session.Run();
    } catch (const NrbfFormatError& error) {
        return NrbfResult::Failure(error.what());
    } catch (const std::bad_alloc&) {
        return NrbfResult::Failure("out of memory while reading the stream");
    } catch (const std::length_error&) {
        return NrbfResult::Failure("out of memory while reading the stream");
    } catch (const std::exception& error) {
        // Not expected; refusing the stream is still better than letting a caller crash on it.
        return NrbfResult::Failure(std::string("internal error: ") + error.what());
    }
}

}  // namespace engine
