// An object read from or written to a .NET binary serialisation stream: class and library name plus
// its members in stream order. Callers (publishing record, data-file utility) map the members they need.
//
// Every member of the stream is kept, including ones a caller does not know. A caller must not log or
// print whole objects blindly: a stream may carry secrets (a keystore password, say); drop such members
// with Remove() right after reading.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/NrbfValue.h"

namespace engine {

struct NrbfMember {
    std::string name;
    NrbfValue value;
};

class NrbfObject {
  public:
    static constexpr std::string_view ENUM_VALUE_MEMBER = "value__";

    // An empty library name marks a system class (one from the runtime's core library).
    explicit NrbfObject(std::string className, std::string libraryName = {});

    // An enumeration value as .NET writes it: a class of the enum type with one Int32 "value__" member.
    static std::shared_ptr<NrbfObject> MakeEnum(std::string enumType, std::string libraryName,
                                                std::int32_t value);

    const std::string& ClassName() const { return className; }
    const std::string& LibraryName() const { return libraryName; }

    // Appends without looking for an existing member of the same name.
    void Add(std::string name, NrbfValue value);
    // Replaces the first member of that name, or appends one.
    void Set(std::string_view name, NrbfValue value);
    // Drops every member of that name; returns how many went.
    std::size_t Remove(std::string_view name);
    void Clear() { members.clear(); }

    // The first member of that name, or nullptr.
    const NrbfValue* Get(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name) != nullptr; }

    const std::vector<NrbfMember>& Members() const { return members; }
    std::vector<NrbfMember>& Members() { return members; }

    // Typed getters: the fallback when the member is missing or holds another kind. Integer getters
    // accept any integer type whose value fits; GetDouble accepts Single too.
    std::int32_t GetInt32(std::string_view name, std::int32_t fallback = 0) const;
    std::int64_t GetInt64(std::string_view name, std::int64_t fallback = 0) const;
    bool GetBool(std::string_view name, bool fallback = false) const;
    std::string GetString(std::string_view name, std::string fallback = {}) const;
    double GetDouble(std::string_view name, double fallback = 0.0) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    std::shared_ptr<NrbfObject> GetObject(std::string_view name) const;
    std::shared_ptr<NrbfArray> GetArray(std::string_view name) const;
    // An enumeration member, stored either as an enum object ("value__") or as a plain integer.
    std::int32_t GetEnum(std::string_view name, std::int32_t fallback = 0) const;

    // True for an object shaped like a serialised enumeration value: one integer "value__" member.
    bool IsEnum() const;
    std::optional<std::int32_t> EnumValue() const;

  private:
    std::string className;
    std::string libraryName;
    std::vector<NrbfMember> members;
};

}  // namespace engine
