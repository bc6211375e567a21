#include "engine/serialization/NrbfWriter.h"

#include <bit>
#include <deque>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfGraphCheck.h"
#include "engine/serialization/NrbfObject.h"

namespace engine {
namespace {

using Record = NrbfRecordType;

class WriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class WriteSession {
  public:
    std::vector<std::uint8_t> Run(const NrbfValue& root, std::size_t maxDepth) {
        if (const std::string* text = root.AsString()) {
            Header(1);
            WriteString(*text);
            PutRecord(Record::MessageEnd);
            return std::move(out);
        }
        if (root.IsNull() || (!root.AsObject() && !root.ArrayRef())) {
            throw WriteError("the root must be an object, an array or a string, not " + root.KindName());
        }
        const NrbfValue starts[] = {root};
        if (const auto problem = NrbfGraphCheck::Check(starts, maxDepth)) {
            throw WriteError(problem->kind == NrbfGraphProblem::Kind::Cycle
                                 ? std::string("the value graph has a reference cycle")
                                 : "the value graph is deeper than " + std::to_string(maxDepth) + " levels");
        }
        Header(Defer(root));
        while (!pending.empty()) {
            const NrbfValue next = std::move(pending.front());
            pending.pop_front();
            const std::int32_t id = ids.at(Node(next));
            if (const NrbfObject* object = next.AsObject()) {
                WriteObject(*object, id);
            } else {
                WriteArray(*next.ArrayRef(), id);
            }
        }
        PutRecord(Record::MessageEnd);
        return std::move(out);
    }

  private:
    static const void* Node(const NrbfValue& value) {
        if (const NrbfObject* object = value.AsObject()) return object;
        return value.ArrayRef().get();
    }

    std::int32_t NewId() {
        if (nextId == std::numeric_limits<std::int32_t>::max()) throw WriteError("too many objects");
        return nextId++;
    }

    // Gives an object or array its id and queues it to be written at top level.
    std::int32_t Defer(const NrbfValue& value) {
        const std::int32_t id = NewId();
        ids.emplace(Node(value), id);
        pending.push_back(value);
        return id;
    }

    void Header(std::int32_t rootId) {
        PutRecord(Record::SerializationHeader);
        PutI32(rootId);
        PutI32(-1);
        PutI32(1);
        PutI32(0);
    }

    void PutRecord(Record record) { out.push_back(static_cast<std::uint8_t>(record)); }
    void PutU8(std::uint8_t value) { out.push_back(value); }
    void PutU16(std::uint16_t value) { PutLittleEndian(value, 2); }
    void PutU32(std::uint32_t value) { PutLittleEndian(value, 4); }
    void PutU64(std::uint64_t value) { PutLittleEndian(value, 8); }
    void PutI32(std::int32_t value) { PutU32(static_cast<std::uint32_t>(value)); }
    void PutLittleEndian(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    void PutLengthPrefixed(const std::string& text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw WriteError("string of " + std::to_string(text.size()) + " bytes is too long");
        }
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            PutU8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        PutU8(static_cast<std::uint8_t>(length));
        out.insert(out.end(), text.begin(), text.end());
    }

    void PutChar(char16_t c) {
        if (c >= 0xD800 && c <= 0xDFFF) throw WriteError("a Char value is a lone UTF-16 surrogate");
        if (c < 0x80) {
            PutU8(static_cast<std::uint8_t>(c));
        } else if (c < 0x800) {
            PutU8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
            PutU8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        } else {
            PutU8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
            PutU8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            PutU8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        }
    }

    // The bare value of a primitive, without a record around it.
    void PutPrimitive(const NrbfValue& value) {
        std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    PutU8(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t>) {
                    PutU8(static_cast<std::uint8_t>(v));
                } else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t>) {
                    PutU16(static_cast<std::uint16_t>(v));
                } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>) {
                    PutU32(static_cast<std::uint32_t>(v));
                } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) {
                    PutU64(static_cast<std::uint64_t>(v));
                } else if constexpr (std::is_same_v<T, float>) {
                    PutU32(std::bit_cast<std::uint32_t>(v));
                } else if constexpr (std::is_same_v<T, double>) {
                    PutU64(std::bit_cast<std::uint64_t>(v));
                } else if constexpr (std::is_same_v<T, char16_t>) {
                    PutChar(v);
                } else if constexpr (std::is_same_v<T, NrbfDecimal>) {
                    if (!NrbfDecimal::IsWellFormed(v.text)) {
                        throw WriteError("Decimal text \"" + v.text + "\" is not a decimal number");
                    }
                    PutLengthPrefixed(v.text);
                } else if constexpr (std::is_same_v<T, NrbfTimeSpan>) {
                    PutU64(static_cast<std::uint64_t>(v.ticks));
                } else if constexpr (std::is_same_v<T, NrbfDateTime>) {
                    if (v.ticks < 0 || v.ticks > NrbfDateTime::MAX_TICKS || v.kind > 3) {
                        throw WriteError("DateTime ticks or kind out of range");
                    }
                    PutU64(static_cast<std::uint64_t>(v.ticks) | (static_cast<std::uint64_t>(v.kind) << 62));
                } else {
                    throw WriteError("not a primitive value");
                }
            },
            value.Raw());
    }

    void PutTypeInfoExtra(const NrbfTypeInfo& type) {
        switch (type.type) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                if (!IsValuePrimitive(static_cast<std::uint8_t>(type.primitive))) {
                    throw WriteError("primitive type " + std::string(PrimitiveTypeName(type.primitive)) +
                                     " cannot be an element or member type");
                }
                PutU8(static_cast<std::uint8_t>(type.primitive));
                break;
            case NrbfBinaryType::SystemClass:
                PutLengthPrefixed(type.className);
                break;
            case NrbfBinaryType::Class:
                PutLengthPrefixed(type.className);
                PutI32(libraryIds.at(type.libraryName));
                break;
            default:
                break;
        }
    }

    // Library records must come before the first record that names them.
    void EnsureLibrary(const std::string& name) {
        if (libraryIds.contains(name)) return;
        const std::int32_t id = NewId();
        libraryIds.emplace(name, id);
        PutRecord(Record::BinaryLibrary);
        PutI32(id);
        PutLengthPrefixed(name);
    }

    static NrbfTypeInfo TypeOf(const NrbfValue& value) {
        if (value.IsNull()) return NrbfTypeInfo::Object();
        if (const NrbfPrimitiveType primitive = value.PrimitiveType(); primitive != NrbfPrimitiveType::None) {
            return NrbfTypeInfo::Primitive(primitive);
        }
        if (value.AsString()) return NrbfTypeInfo::String();
        if (const NrbfObject* object = value.AsObject()) {
            if (object->LibraryName().empty()) return NrbfTypeInfo::SystemClass(object->ClassName());
            return NrbfTypeInfo::Class(object->ClassName(), object->LibraryName());
        }
        const auto array = value.ArrayRef();
        if (array->Shape() == NrbfArrayShape::Single) {
            switch (array->ElementType().type) {
                case NrbfBinaryType::Primitive:
                    return NrbfTypeInfo::PrimitiveArray(array->ElementType().primitive);
                case NrbfBinaryType::String:
                    return NrbfTypeInfo::StringArray();
                case NrbfBinaryType::Object:
                    return NrbfTypeInfo::ObjectArray();
                default:
                    break;
            }
        }
        return NrbfTypeInfo::Object();
    }

    static void AppendKeyPart(std::string& key, std::string_view part) {
        key += std::to_string(part.size());
        key += ':';
        key += part;
    }

    static std::string LayoutKey(const NrbfObject& object, const std::vector<NrbfTypeInfo>& types) {
        std::string key;
        AppendKeyPart(key, object.ClassName());
        AppendKeyPart(key, object.LibraryName());
        for (std::size_t i = 0; i < types.size(); ++i) {
            AppendKeyPart(key, object.Members()[i].name);
            key += static_cast<char>(types[i].type);
            key += static_cast<char>(types[i].primitive);
            AppendKeyPart(key, types[i].className);
            AppendKeyPart(key, types[i].libraryName);
        }
        return key;
    }

    void WriteObject(const NrbfObject& object, std::int32_t id) {
        const auto& members = object.Members();
        if (members.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw WriteError("object of class " + object.ClassName() + " has too many members");
        }
        std::vector<NrbfTypeInfo> types;
        types.reserve(members.size());
        for (const auto& member : members) types.push_back(TypeOf(member.value));
        if (!object.LibraryName().empty()) EnsureLibrary(object.LibraryName());
        for (const auto& type : types) {
            if (type.type == NrbfBinaryType::Class) EnsureLibrary(type.libraryName);
        }

        const std::string key = LayoutKey(object, types);
        if (auto found = layoutIds.find(key); found != layoutIds.end()) {
            PutRecord(Record::ClassWithId);
            PutI32(id);
            PutI32(found->second);
        } else {
            const bool system = object.LibraryName().empty();
            PutRecord(system ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes);
            PutI32(id);
            PutLengthPrefixed(object.ClassName());
            PutI32(static_cast<std::int32_t>(members.size()));
            for (const auto& member : members) PutLengthPrefixed(member.name);
            for (const auto& type : types) PutU8(static_cast<std::uint8_t>(type.type));
            for (const auto& type : types) PutTypeInfoExtra(type);
            if (!system) PutI32(libraryIds.at(object.LibraryName()));
            layoutIds.emplace(key, id);
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (types[i].type == NrbfBinaryType::Primitive) {
                PutPrimitive(members[i].value);
            } else {
                WriteRecordValue(members[i].value);
            }
        }
    }

    void WriteString(const std::string& text) {
        if (auto found = stringIds.find(text); found != stringIds.end()) {
            PutRecord(Record::MemberReference);
            PutI32(found->second);
            return;
        }
        const std::int32_t id = NewId();
        stringIds.emplace(text, id);
        PutRecord(Record::BinaryObjectString);
        PutI32(id);
        PutLengthPrefixed(text);
    }

    // A member or element value in record form (a slot whose type does not say it is primitive).
    void WriteRecordValue(const NrbfValue& value) {
        if (value.IsNull()) {
            PutRecord(Record::ObjectNull);
        } else if (const NrbfPrimitiveType primitive = value.PrimitiveType();
                   primitive != NrbfPrimitiveType::None) {
            PutRecord(Record::MemberPrimitiveTyped);
            PutU8(static_cast<std::uint8_t>(primitive));
            PutPrimitive(value);
        } else if (const std::string* text = value.AsString()) {
            WriteString(*text);
        } else if (auto found = ids.find(Node(value)); found != ids.end()) {
            PutRecord(Record::MemberReference);
            PutI32(found->second);
        } else if (const NrbfObject* object = value.AsObject(); object && object->IsEnum()) {
            // Enumeration values are value types: .NET writes them in place.
            const std::int32_t id = NewId();
            ids.emplace(object, id);
            WriteObject(*object, id);
        } else {
            PutRecord(Record::MemberReference);
            PutI32(Defer(value));
        }
    }

    void WriteNullRun(std::size_t count) {
        if (count == 1) {
            PutRecord(Record::ObjectNull);
        } else if (count <= 0xFF) {
            PutRecord(Record::ObjectNullMultiple256);
            PutU8(static_cast<std::uint8_t>(count));
        } else {
            PutRecord(Record::ObjectNullMultiple);
            PutI32(static_cast<std::int32_t>(count));
        }
    }

    void WriteRecordElements(const std::vector<NrbfValue>& elements, bool stringsOnly) {
        for (std::size_t i = 0; i < elements.size();) {
            if (elements[i].IsNull()) {
                std::size_t run = 1;
                while (i + run < elements.size() && elements[i + run].IsNull()) ++run;
                WriteNullRun(run);
                i += run;
                continue;
            }
            if (stringsOnly && !elements[i].AsString()) {
                throw WriteError("string array element " + std::to_string(i) + " is " +
                                 elements[i].KindName());
            }
            WriteRecordValue(elements[i]);
            ++i;
        }
    }

    void WritePrimitiveElements(const std::vector<NrbfValue>& elements, NrbfPrimitiveType type) {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i].PrimitiveType() != type) {
                throw WriteError("element " + std::to_string(i) + " of a " +
                                 std::string(PrimitiveTypeName(type)) + " array is " +
                                 elements[i].KindName());
            }
            PutPrimitive(elements[i]);
        }
    }

    void WriteArray(const NrbfArray& array, std::int32_t id) {
        const auto& elements = array.Elements();
        const NrbfTypeInfo& type = array.ElementType();
        if (elements.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw WriteError("array of " + std::to_string(elements.size()) + " elements is too long");
        }
        const auto count = static_cast<std::int32_t>(elements.size());
        if (array.Shape() == NrbfArrayShape::Single) {
            switch (type.type) {
                case NrbfBinaryType::Primitive:
                    if (!IsValuePrimitive(static_cast<std::uint8_t>(type.primitive))) break;
                    PutRecord(Record::ArraySinglePrimitive);
                    PutI32(id);
                    PutI32(count);
                    PutU8(static_cast<std::uint8_t>(type.primitive));
                    WritePrimitiveElements(elements, type.primitive);
                    return;
                case NrbfBinaryType::String:
                    PutRecord(Record::ArraySingleString);
                    PutI32(id);
                    PutI32(count);
                    WriteRecordElements(elements, true);
                    return;
                case NrbfBinaryType::Object:
                    PutRecord(Record::ArraySingleObject);
                    PutI32(id);
                    PutI32(count);
                    WriteRecordElements(elements, false);
                    return;
                default:
                    break;
            }
        }
        WriteBinaryArray(array, id);
    }

    void WriteBinaryArray(const NrbfArray& array, std::int32_t id) {
        const NrbfArrayShape shape = array.Shape();
        const bool rectangular =
            shape == NrbfArrayShape::Rectangular || shape == NrbfArrayShape::RectangularOffset;
        std::vector<std::int32_t> lengths = array.Lengths();
        if (!rectangular) lengths = {static_cast<std::int32_t>(array.Size())};
        if (lengths.empty() || lengths.size() > 32)
            throw WriteError("a rectangular array needs 1 to 32 lengths");
        std::uint64_t total = 1;
        for (const std::int32_t length : lengths) {
            if (length < 0) throw WriteError("negative array length");
            total *= static_cast<std::uint64_t>(length);
            if (total > array.Size()) break;
        }
        if (total != array.Size()) {
            throw WriteError("array lengths give " + std::to_string(total) + " elements but it holds " +
                             std::to_string(array.Size()));
        }
        std::vector<std::int32_t> lowerBounds = array.LowerBounds();
        if (HasLowerBounds(shape)) {
            if (lowerBounds.empty()) lowerBounds.assign(lengths.size(), 0);
            if (lowerBounds.size() != lengths.size())
                throw WriteError("one lower bound per dimension needed");
        }
        const NrbfTypeInfo& type = array.ElementType();
        if (type.type == NrbfBinaryType::Class) EnsureLibrary(type.libraryName);
        PutRecord(Record::BinaryArray);
        PutI32(id);
        PutU8(static_cast<std::uint8_t>(shape));
        PutI32(static_cast<std::int32_t>(lengths.size()));
        for (const std::int32_t length : lengths) PutI32(length);
        if (HasLowerBounds(shape)) {
            for (const std::int32_t bound : lowerBounds) PutI32(bound);
        }
        PutU8(static_cast<std::uint8_t>(type.type));
        PutTypeInfoExtra(type);
        if (type.type == NrbfBinaryType::Primitive) {
            WritePrimitiveElements(array.Elements(), type.primitive);
        } else {
            WriteRecordElements(array.Elements(), type.type == NrbfBinaryType::String);
        }
    }

    std::vector<std::uint8_t> out;
    std::int32_t nextId = 1;
    std::unordered_map<const void*, std::int32_t> ids;
    std::unordered_map<std::string, std::int32_t> stringIds;
    std::unordered_map<std::string, std::int32_t> libraryIds;
    std::unordered_map<std::string, std::int32_t> layoutIds;
    std::deque<NrbfValue> pending;
};

}  // namespace

NrbfWriteResult NrbfWriter::Write(const NrbfValue& root, std::size_t maxDepth) {
    try {
        WriteSession session;
        return NrbfWriteResult::Success(session.Run(root, maxDepth));
    } catch (const WriteError& error) {
        return NrbfWriteResult::Failure(error.what());
    } catch (const std::bad_alloc&) {
        return NrbfWriteResult::Failure("out of memory while writing the stream");
    } catch (const std::exception& error) {
        return NrbfWriteResult::Failure(std::string("internal error: ") + error.what());
    }
}

}  // namespace engine
