// A reference to a Java object through the Android bridge: create one, call its methods, read static
// fields of its class, release it. Service code (the settings page intent) calls these; the stand-in
// runtime answers and records. Releasing happens on Dispose() or destruction; a released object
// throws on every call, as on the device.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/JavaValue.h"

namespace engine {

class AndroidJavaObject {
  public:
    // new className(args...); throws AndroidJavaException (no such class or constructor, not Android).
    template <class... A>
    explicit AndroidJavaObject(std::string className, const A&... args)
        : AndroidJavaObject(NewTag{}, std::move(className), std::vector<JavaValue>{JavaValue(args)...}) {}
    AndroidJavaObject(AndroidJavaObject&& other) noexcept;
    AndroidJavaObject& operator=(AndroidJavaObject&& other) noexcept;
    AndroidJavaObject(const AndroidJavaObject&) = delete;
    AndroidJavaObject& operator=(const AndroidJavaObject&) = delete;
    virtual ~AndroidJavaObject();

    // Releases the reference (recorded); later calls throw. Releasing twice does nothing.
    void Dispose();
    bool released() const { return disposed; }
    // A method that answered null gives a null object: it holds no reference and calls on it throw.
    bool isNull() const { return !disposed && !isClass && !object; }
    const std::string& className() const { return cls; }
    // The Java object (nullptr for a class or a null result); throws when released.
    JavaValue::Object instance() const;

    // R is void, bool, std::int32_t, std::int64_t, float, double, std::string or AndroidJavaObject.
    template <class R = void, class... A>
    R Call(std::string_view method, const A&... args) {
        return Convert<R>(CallValue(method, std::vector<JavaValue>{JavaValue(args)...}));
    }
    template <class R = void, class... A>
    R CallStatic(std::string_view method, const A&... args) {
        return Convert<R>(CallStaticValue(method, std::vector<JavaValue>{JavaValue(args)...}));
    }
    template <class R>
    R GetStatic(std::string_view field) {
        return Convert<R>(GetStaticValue(field));
    }

    // Takes a reference to an object a call returned.
    static AndroidJavaObject Wrap(JavaValue::Object instance);

    JavaValue CallValue(std::string_view method, std::vector<JavaValue> args);
    JavaValue CallStaticValue(std::string_view method, std::vector<JavaValue> args);
    JavaValue GetStaticValue(std::string_view field);

  protected:
    struct ClassTag {};
    // A reference to the class itself (AndroidJavaClass).
    AndroidJavaObject(ClassTag, std::string className);

  private:
    struct NewTag {};
    struct WrapTag {};
    AndroidJavaObject(NewTag, std::string className, std::vector<JavaValue> args);
    AndroidJavaObject(WrapTag, JavaValue::Object instance);

    template <class R>
    static R Convert(const JavaValue& v) {
        if constexpr (std::is_void_v<R>) {
            return;
        } else if constexpr (std::is_same_v<R, bool>) {
            return v.AsBool();
        } else if constexpr (std::is_same_v<R, std::int32_t>) {
            return v.AsInt();
        } else if constexpr (std::is_same_v<R, std::int64_t>) {
            return v.AsLong();
        } else if constexpr (std::is_same_v<R, float>) {
            return v.AsFloat();
        } else if constexpr (std::is_same_v<R, double>) {
            return v.AsDouble();
        } else if constexpr (std::is_same_v<R, std::string>) {
            return v.AsString();
        } else {
            static_assert(std::is_same_v<R, AndroidJavaObject>, "unsupported Android bridge result type");
            return Wrap(v.AsObject());
        }
    }

    std::string cls;
    JavaValue::Object object;
    int generation = 0;  // 0: holds no bridge reference
    bool isClass = false;
    bool disposed = false;
};

}  // namespace engine
