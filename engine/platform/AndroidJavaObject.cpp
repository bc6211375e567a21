#include "engine/platform/AndroidJavaObject.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/JavaInstance.h"

namespace engine {
namespace {
[[noreturn]] void Fail(AndroidCall::Kind kind, const std::string& cls, std::string_view member,
                       const char* javaClass, const std::string& message) {
    const AndroidJavaException e(javaClass, message);
    AndroidBridge::RecordFailure(kind, cls, std::string(member), e.what());
    throw e;
}

void CheckLive(bool disposed, AndroidCall::Kind kind, const std::string& cls, std::string_view member) {
    if (disposed)
        Fail(kind, cls, member, "java.lang.NullPointerException",
             "the Android object " + cls + " was released before '" + std::string(member) + "'");
}
}  // namespace

AndroidJavaObject::AndroidJavaObject(NewTag, std::string className, std::vector<JavaValue> args)
    : cls(std::move(className)) {
    object = AndroidBridge::Construct(cls, args);
    generation = AndroidBridge::AcquireReference();
}

AndroidJavaObject::AndroidJavaObject(ClassTag, std::string className)
    : cls(std::move(className)), isClass(true) {
    AndroidBridge::FindClass(cls);
    generation = AndroidBridge::AcquireReference();
}

AndroidJavaObject::AndroidJavaObject(WrapTag, JavaValue::Object instance) : object(std::move(instance)) {
    if (object) {
        cls = object->className;
        generation = AndroidBridge::AcquireReference();
    }
}

AndroidJavaObject AndroidJavaObject::Wrap(JavaValue::Object instance) {
    return AndroidJavaObject(WrapTag{}, std::move(instance));
}

AndroidJavaObject::AndroidJavaObject(AndroidJavaObject&& other) noexcept
    : cls(std::move(other.cls)),
      object(std::move(other.object)),
      generation(other.generation),
      isClass(other.isClass),
      disposed(other.disposed) {
    other.generation = 0;
    other.disposed = true;
}

AndroidJavaObject& AndroidJavaObject::operator=(AndroidJavaObject&& other) noexcept {
    if (this == &other) return *this;
    Dispose();
    cls = std::move(other.cls);
    object = std::move(other.object);
    generation = other.generation;
    isClass = other.isClass;
    disposed = other.disposed;
    other.generation = 0;
    other.disposed = true;
    return *this;
}

AndroidJavaObject::~AndroidJavaObject() {
    Dispose();
}

void AndroidJavaObject::Dispose() {
    if (disposed) return;
    disposed = true;
    if (generation != 0) AndroidBridge::ReleaseReference(generation, cls, object ? object->id : 0);
    generation = 0;
    object.reset();
}

JavaValue::Object AndroidJavaObject::instance() const {
    CheckLive(disposed, AndroidCall::Kind::Call, cls, "<passed as argument>");
    return object;
}

JavaValue AndroidJavaObject::CallValue(std::string_view method, std::vector<JavaValue> args) {
    CheckLive(disposed, AndroidCall::Kind::Call, cls, method);
    if (isClass)
        Fail(AndroidCall::Kind::Call, cls, method, "java.lang.NoSuchMethodError",
             "'" + std::string(method) + "' called on the class " + cls + " needs an instance");
    return AndroidBridge::Invoke(object, method, args);
}

JavaValue AndroidJavaObject::CallStaticValue(std::string_view method, std::vector<JavaValue> args) {
    CheckLive(disposed, AndroidCall::Kind::CallStatic, cls, method);
    if (!isClass && !object) return AndroidBridge::Invoke(nullptr, method, args);  // null result: NPE
    return AndroidBridge::InvokeStatic(cls, method, args);
}

JavaValue AndroidJavaObject::GetStaticValue(std::string_view field) {
    CheckLive(disposed, AndroidCall::Kind::GetStatic, cls, field);
    if (!isClass && !object) return AndroidBridge::Invoke(nullptr, field, {});
    return AndroidBridge::GetStatic(cls, field);
}

}  // namespace engine
