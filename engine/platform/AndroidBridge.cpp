#include "engine/platform/AndroidBridge.h"

#include <map>

#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/AndroidSystemClasses.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaInstance.h"

namespace engine {
namespace {

struct State {
    std::map<std::string, JavaClassDefinition, std::less<>> classes;
    std::vector<AndroidCall> calls;
    std::vector<AndroidIntent> started;
    int live = 0;
    int generation = 0;
    int nextId = 1;
};

State& Raw() {
    static State state;
    return state;
}

State& S() {
    State& s = Raw();
    if (s.generation == 0) AndroidBridge::Reset();
    return s;
}

const char* KindName(AndroidCall::Kind kind) {
    switch (kind) {
        case AndroidCall::Kind::FindClass:
            return "Class";
        case AndroidCall::Kind::New:
            return "New";
        case AndroidCall::Kind::GetStatic:
            return "GetStatic";
        case AndroidCall::Kind::CallStatic:
            return "CallStatic";
        case AndroidCall::Kind::Call:
            return "Call";
        case AndroidCall::Kind::Release:
            return "Release";
    }
    return "?";
}

bool Primitive(const std::string& type) {
    return type == "boolean" || type == "int" || type == "long" || type == "float" || type == "double";
}

bool ParamMatches(const std::string& param, const JavaValue& arg) {
    if (arg.isNull()) return !Primitive(param);
    if (param == "boolean") return arg.Is<bool>();
    if (param == "int") return arg.Is<std::int32_t>();
    if (param == "long") return arg.Is<std::int64_t>() || arg.Is<std::int32_t>();
    if (param == "float") return arg.Is<float>();
    if (param == "double") return arg.Is<double>() || arg.Is<float>();
    if (param == "java.lang.String" || param == "java.lang.CharSequence") return arg.Is<std::string>();
    if (param == "java.lang.Object") return arg.Is<std::string>() || arg.Is<JavaValue::Object>();
    return arg.Is<JavaValue::Object>() && AndroidBridge::IsInstanceOf(*arg.AsObject(), param);
}

const JavaMethod* Match(const std::vector<const JavaMethod*>& candidates, std::span<const JavaValue> args) {
    for (const JavaMethod* m : candidates) {
        if (m->params.size() != args.size()) continue;
        bool ok = true;
        for (std::size_t i = 0; i < args.size() && ok; ++i) ok = ParamMatches(m->params[i], args[i]);
        if (ok) return m;
    }
    return nullptr;
}

std::string ArgTypes(std::span<const JavaValue> args) {
    std::string out = "(";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i].TypeName();
    return out + ")";
}

const JavaClassDefinition& Class(std::string_view name) {
    auto it = S().classes.find(name);
    if (it == S().classes.end())
        throw AndroidJavaException("java.lang.ClassNotFoundException", std::string(name));
    return it->second;
}

// Finds the method along the superclass chain.
const JavaMethod* Lookup(std::string_view className, std::string_view method, std::span<const JavaValue> args,
                         bool isStatic) {
    std::string current(className);
    for (int depth = 0; !current.empty() && depth < 32; ++depth) {
        const JavaClassDefinition& def = Class(current);
        const auto& table = isStatic ? def.staticMethods : def.methods;
        std::vector<const JavaMethod*> candidates;
        for (auto [it, end] = table.equal_range(method); it != end; ++it) candidates.push_back(&it->second);
        if (const JavaMethod* m = Match(candidates, args)) return m;
        current = def.superClass;
    }
    return nullptr;
}

// Records the call, runs it, and marks the record with the failure's text when it throws.
template <class F>
auto Recorded(AndroidCall call, F&& body) {
    State& s = S();
    s.calls.push_back(std::move(call));
    const std::size_t index = s.calls.size() - 1;
    try {
        return body(index);
    } catch (const AndroidJavaException& e) {
        s.calls[index].error = e.what();
        throw;
    } catch (const std::exception& e) {
        AndroidJavaException java("java.lang.RuntimeException", e.what());
        s.calls[index].error = java.what();
        throw java;
    }
}

void RequireAndroid() {
    if (!AndroidBridge::Available())
        throw AndroidJavaException("java.lang.UnsupportedOperationException",
                                   "the Android bridge needs the Android platform, running on " +
                                       std::string(PlatformName(Application::platform)));
}

std::vector<JavaValue> Copy(std::span<const JavaValue> args) {
    return {args.begin(), args.end()};
}

}  // namespace

std::string AndroidCall::Describe() const {
    std::string out = std::string(KindName(kind)) + " " + className;
    if (objectId) out += "#" + std::to_string(objectId);
    if (!member.empty()) out += "." + member;
    if (kind == Kind::New || kind == Kind::Call || kind == Kind::CallStatic) {
        out += "(";
        for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i].Describe();
        out += ")";
    }
    if (failed()) out += " -> " + error;
    return out;
}

bool AndroidBridge::Available() {
    return Application::platform == RuntimePlatform::Android;
}

void AndroidBridge::DefineClass(JavaClassDefinition definition) {
    std::string name = definition.name;
    S().classes.insert_or_assign(std::move(name), std::move(definition));
}

bool AndroidBridge::HasClass(std::string_view className) {
    return S().classes.contains(className);
}

const std::vector<AndroidCall>& AndroidBridge::Calls() {
    return S().calls;
}

std::vector<std::string> AndroidBridge::CallLines() {
    std::vector<std::string> lines;
    for (const auto& c : S().calls) lines.push_back(c.Describe());
    return lines;
}

const std::vector<AndroidIntent>& AndroidBridge::StartedActivities() {
    return S().started;
}

int AndroidBridge::LiveReferences() {
    return S().live;
}

void AndroidBridge::Reset() {
    State& s = Raw();
    s.classes.clear();
    s.calls.clear();
    s.started.clear();
    s.live = 0;
    ++s.generation;
    s.nextId = 1;
    AndroidSystemClasses::DefineAll();
}

void AndroidBridge::FindClass(const std::string& className) {
    Recorded({AndroidCall::Kind::FindClass, className}, [&](std::size_t) {
        RequireAndroid();
        Class(className);
    });
}

JavaValue::Object AndroidBridge::Construct(const std::string& className, std::span<const JavaValue> args) {
    return Recorded({AndroidCall::Kind::New, className, "", Copy(args)}, [&](std::size_t index) {
        RequireAndroid();
        const JavaClassDefinition& def = Class(className);
        std::vector<const JavaMethod*> candidates;
        for (const auto& c : def.constructors) candidates.push_back(&c);
        const JavaMethod* ctor = Match(candidates, args);
        if (!ctor)
            throw AndroidJavaException(
                "java.lang.NoSuchMethodError",
                "no constructor with arguments " + ArgTypes(args) + " in class " + className);
        JavaValue::Object self = NewInstance(className);
        ctor->body(self.get(), args);
        S().calls[index].objectId = self->id;
        return self;
    });
}

JavaValue AndroidBridge::Invoke(const JavaValue::Object& self, std::string_view method,
                                std::span<const JavaValue> args) {
    AndroidCall call{AndroidCall::Kind::Call, self ? self->className : "null", std::string(method),
                     Copy(args)};
    call.objectId = self ? self->id : 0;
    return Recorded(std::move(call), [&](std::size_t) {
        if (!self)
            throw AndroidJavaException("java.lang.NullPointerException",
                                       "method '" + std::string(method) + "' called on a null object");
        if (const JavaMethod* m = Lookup(self->className, method, args, false))
            return m->body(self.get(), args);
        if (method == "toString" && args.empty())
            return JavaValue(self->className + "@" + std::to_string(self->id));
        throw AndroidJavaException("java.lang.NoSuchMethodError",
                                   "no non-static method with name='" + std::string(method) +
                                       "' and arguments " + ArgTypes(args) + " in class " + self->className);
    });
}

JavaValue AndroidBridge::InvokeStatic(const std::string& className, std::string_view method,
                                      std::span<const JavaValue> args) {
    return Recorded(
        {AndroidCall::Kind::CallStatic, className, std::string(method), Copy(args)}, [&](std::size_t) {
            if (const JavaMethod* m = Lookup(className, method, args, true)) return m->body(nullptr, args);
            throw AndroidJavaException("java.lang.NoSuchMethodError",
                                       "no static method with name='" + std::string(method) +
                                           "' and arguments " + ArgTypes(args) + " in class " + className);
        });
}

JavaValue AndroidBridge::GetStatic(const std::string& className, std::string_view field) {
    return Recorded({AndroidCall::Kind::GetStatic, className, std::string(field)}, [&](std::size_t) {
        std::string current = className;
        for (int depth = 0; !current.empty() && depth < 32; ++depth) {
            const JavaClassDefinition& def = Class(current);
            auto it = def.staticFields.find(field);
            if (it != def.staticFields.end()) return it->second;
            current = def.superClass;
        }
        throw AndroidJavaException(
            "java.lang.NoSuchFieldError",
            "no static field with name='" + std::string(field) + "' in class " + className);
    });
}

JavaValue::Object AndroidBridge::NewInstance(std::string className) {
    auto instance = std::make_shared<JavaInstance>();
    instance->id = S().nextId++;
    instance->className = std::move(className);
    return instance;
}

void AndroidBridge::RecordStartedActivity(AndroidIntent intent) {
    S().started.push_back(std::move(intent));
}

bool AndroidBridge::IsInstanceOf(const JavaInstance& instance, std::string_view className) {
    std::string current = instance.className;
    for (int depth = 0; !current.empty() && depth < 32; ++depth) {
        if (current == className) return true;
        auto it = S().classes.find(current);
        if (it == S().classes.end()) return false;
        current = it->second.superClass;
    }
    return false;
}

int AndroidBridge::AcquireReference() {
    ++S().live;
    return S().generation;
}

void AndroidBridge::ReleaseReference(int generation, const std::string& className, int objectId) {
    State& s = S();
    if (generation != s.generation) return;
    --s.live;
    AndroidCall call{AndroidCall::Kind::Release, className};
    call.objectId = objectId;
    s.calls.push_back(std::move(call));
}

void AndroidBridge::RecordFailure(AndroidCall::Kind kind, std::string className, std::string member,
                                  std::string error) {
    AndroidCall call{kind, std::move(className), std::move(member)};
    call.error = std::move(error);
    S().calls.push_back(std::move(call));
}

}  // namespace engine
