#include "engine/platform/JavaValue.h"

#include <sstream>

#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/AndroidJavaObject.h"
#include "engine/platform/JavaInstance.h"

namespace engine {
namespace {
[[noreturn]] void Cast(const JavaValue& v, const char* to) {
    throw AndroidJavaException("java.lang.ClassCastException", v.TypeName() + " cannot be cast to " + to);
}
}  // namespace

JavaValue::JavaValue(Object v) {
    if (v) value = std::move(v);
}

JavaValue::JavaValue(const AndroidJavaObject& v) {
    if (auto instance = v.instance()) value = std::move(instance);
}

bool JavaValue::AsBool() const {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    Cast(*this, "boolean");
}

std::int32_t JavaValue::AsInt() const {
    if (auto* i = std::get_if<std::int32_t>(&value)) return *i;
    Cast(*this, "int");
}

std::int64_t JavaValue::AsLong() const {
    if (auto* l = std::get_if<std::int64_t>(&value)) return *l;
    if (auto* i = std::get_if<std::int32_t>(&value)) return *i;
    Cast(*this, "long");
}

float JavaValue::AsFloat() const {
    if (auto* f = std::get_if<float>(&value)) return *f;
    Cast(*this, "float");
}

double JavaValue::AsDouble() const {
    if (auto* d = std::get_if<double>(&value)) return *d;
    if (auto* f = std::get_if<float>(&value)) return *f;
    Cast(*this, "double");
}

std::string JavaValue::AsString() const {
    if (isNull()) return "";
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    Cast(*this, "java.lang.String");
}

JavaValue::Object JavaValue::AsObject() const {
    if (isNull()) return nullptr;
    if (auto* o = std::get_if<Object>(&value)) return *o;
    Cast(*this, "java.lang.Object");
}

std::string JavaValue::TypeName() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool) const { return "boolean"; }
        std::string operator()(std::int32_t) const { return "int"; }
        std::string operator()(std::int64_t) const { return "long"; }
        std::string operator()(float) const { return "float"; }
        std::string operator()(double) const { return "double"; }
        std::string operator()(const std::string&) const { return "java.lang.String"; }
        std::string operator()(const Object& o) const { return o->className; }
    };
    return std::visit(Visitor{}, value);
}

std::string JavaValue::Describe() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t l) const { return std::to_string(l) + "L"; }
        std::string operator()(float f) const {
            std::ostringstream s;
            s << f << "f";
            return s.str();
        }
        std::string operator()(double d) const {
            std::ostringstream s;
            s << d;
            return s.str();
        }
        std::string operator()(const std::string& str) const { return "\"" + str + "\""; }
        std::string operator()(const Object& o) const { return o->className + "#" + std::to_string(o->id); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace engine
