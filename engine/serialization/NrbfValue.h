// One value of the .NET binary serialisation value model: null, a primitive, a string, or a shared
// reference to an object or array. Built by NrbfReader, consumed by NrbfWriter and by callers mapping data.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/serialization/NrbfTypes.h"

namespace engine {

class NrbfObject;
class NrbfArray;

class NrbfValue {
  public:
    // char16_t is a .NET Char (one UTF-16 unit); strings are UTF-8.
    using Storage = std::variant<std::monostate, bool, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t,
                                 std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double,
                                 char16_t, std::string, NrbfDecimal, NrbfDateTime, NrbfTimeSpan,
                                 std::shared_ptr<NrbfObject>, std::shared_ptr<NrbfArray>>;

    NrbfValue() = default;
    NrbfValue(std::nullptr_t) {}
    NrbfValue(const char* text) {
        if (text) storage = std::string(text);
    }
    NrbfValue(std::string_view text) : storage(std::string(text)) {}
    template <typename T>
    requires(!std::is_same_v<std::decay_t<T>, NrbfValue> && !std::is_pointer_v<std::decay_t<T>> &&
             std::is_constructible_v<Storage, T>) NrbfValue(T&& value)
        : storage(std::forward<T>(value)) {}

    // Also true for an empty object or array reference.
    bool IsNull() const;
    template <typename T>
    bool Is() const {
        return std::holds_alternative<T>(storage);
    }
    // nullptr when the value holds another alternative.
    template <typename T>
    const T* As() const {
        return std::get_if<T>(&storage);
    }
    template <typename T>
    T* As() {
        return std::get_if<T>(&storage);
    }
    const Storage& Raw() const { return storage; }

    const NrbfObject* AsObject() const;
    std::shared_ptr<NrbfObject> ObjectRef() const;
    std::shared_ptr<NrbfArray> ArrayRef() const;
    const std::string* AsString() const { return As<std::string>(); }

    // Any integer alternative (not bool or Char) that fits in int64.
    std::optional<std::int64_t> AsInteger() const;

    // The wire type of a primitive alternative; None for null, strings, objects and arrays.
    NrbfPrimitiveType PrimitiveType() const;

    // Short description of the held kind for error messages ("Int32", "object Demo.Point").
    std::string KindName() const;

  private:
    Storage storage;
};

}  // namespace engine
