// One value crossing the Android bridge: null, a Java primitive, a string or an object. Arguments
// and results of AndroidJavaObject calls are these; the recorded call log keeps them too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace engine {

struct JavaInstance;
class AndroidJavaObject;

class JavaValue {
  public:
    using Object = std::shared_ptr<JavaInstance>;

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool v) : value(v) {}
    JavaValue(std::int32_t v) : value(v) {}
    JavaValue(std::int64_t v) : value(v) {}
    JavaValue(float v) : value(v) {}
    JavaValue(double v) : value(v) {}
    JavaValue(const char* v) : value(std::string(v)) {}
    JavaValue(std::string v) : value(std::move(v)) {}
    JavaValue(Object v);
    // Throws AndroidJavaException when the object was released.
    JavaValue(const AndroidJavaObject& v);

    bool isNull() const { return std::holds_alternative<std::monostate>(value); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(value);
    }

    // Each throws AndroidJavaException (java.lang.ClassCastException) on another kind of value.
    bool AsBool() const;
    std::int32_t AsInt() const;
    std::int64_t AsLong() const;  // an int widens
    float AsFloat() const;
    double AsDouble() const;       // a float widens
    std::string AsString() const;  // null reads as ""
    Object AsObject() const;       // null reads as nullptr

    // Java type name: boolean, int, long, float, double, java.lang.String, the object's class, or null.
    std::string TypeName() const;
    // For logs: strings quoted, objects as Class#id.
    std::string Describe() const;

    bool operator==(const JavaValue& other) const = default;

  private:
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, Object> value;
};

}  // namespace engine
