// How the Android stand-in answers for one Java class: constructors, methods and static members
// with their parameter types. The built-in system classes use it; tests may define their own.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/JavaInstance.h"
#include "engine/platform/JavaValue.h"

namespace engine {

struct JavaMethod {
    using Body = std::function<JavaValue(JavaInstance* self, std::span<const JavaValue> args)>;
    // Type names: boolean, int, long, float, double, java.lang.String, java.lang.Object or a class.
    std::vector<std::string> params;
    Body body;
};

struct JavaClassDefinition {
    explicit JavaClassDefinition(std::string className, std::string superClassName = {})
        : name(std::move(className)), superClass(std::move(superClassName)) {}

    std::string name;
    std::string superClass;  // methods not found here are looked up there
    std::vector<JavaMethod> constructors;
    std::multimap<std::string, JavaMethod, std::less<>> methods;
    std::multimap<std::string, JavaMethod, std::less<>> staticMethods;
    std::map<std::string, JavaValue, std::less<>> staticFields;

    JavaClassDefinition& Constructor(std::vector<std::string> params, JavaMethod::Body body) {
        constructors.push_back({std::move(params), std::move(body)});
        return *this;
    }
    JavaClassDefinition& Method(std::string method, std::vector<std::string> params, JavaMethod::Body body) {
        methods.emplace(std::move(method), JavaMethod{std::move(params), std::move(body)});
        return *this;
    }
    JavaClassDefinition& StaticMethod(std::string method, std::vector<std::string> params,
                                      JavaMethod::Body body) {
        staticMethods.emplace(std::move(method), JavaMethod{std::move(params), std::move(body)});
        return *this;
    }
    JavaClassDefinition& StaticField(std::string field, JavaValue value) {
        staticFields[std::move(field)] = std::move(value);
        return *this;
    }
};

}  // namespace engine
