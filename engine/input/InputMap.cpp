#include "engine/input/InputMap.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/input/ControlNames.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
using Json = nlohmann::json;

struct ParseError {
    std::string message;
};

float Number(const Json& o, const char* field, float fallback, float lo, float hi, const std::string& where) {
    if (!o.contains(field)) return fallback;
    const Json& v = o[field];
    if (!v.is_number()) throw ParseError{where + ": '" + field + "' must be a number"};
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
        throw ParseError{where + ": '" + field + "' must be between " + std::to_string(lo) + " and " +
                         std::to_string(hi)};
    return static_cast<float>(d);
}

bool Flag(const Json& o, const char* field, bool fallback, const std::string& where) {
    if (!o.contains(field)) return fallback;
    if (!o[field].is_boolean()) throw ParseError{where + ": '" + field + "' must be true or false"};
    return o[field].get<bool>();
}

void CheckFields(const Json& o, std::initializer_list<const char*> known, const std::string& where) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) throw ParseError{where + ": unknown field '" + it.key() + "'"};
    }
}

std::vector<Control> Controls(const Json& o, const char* field, const std::string& where) {
    std::vector<Control> out;
    if (!o.contains(field)) return out;
    const Json& list = o[field];
    if (!list.is_array()) throw ParseError{where + ": '" + field + "' must be a list of control names"};
    for (const Json& n : list) {
        if (!n.is_string()) throw ParseError{where + ": '" + field + "' must be a list of control names"};
        auto c = ControlNames::Parse(n.get<std::string>());
        if (!c) throw ParseError{where + ": unknown control '" + n.get<std::string>() + "'"};
        out.push_back(*c);
    }
    return out;
}

AxisDefinition ParseAxis(const Json& o, std::size_t index) {
    std::string where = "axis " + std::to_string(index + 1);
    if (!o.is_object()) throw ParseError{where + " must be an object"};
    if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty())
        throw ParseError{where + ": 'name' must be a non-empty text"};
    AxisDefinition a;
    a.name = o["name"].get<std::string>();
    where = "axis '" + a.name + "'";
    CheckFields(o, {"name", "positive", "negative", "sensitivity", "gravity", "snap", "instant", "analog"},
                where);
    a.positive = Controls(o, "positive", where);
    a.negative = Controls(o, "negative", where);
    a.sensitivity = Number(o, "sensitivity", a.sensitivity, 0.001f, 1e6f, where);
    a.gravity = Number(o, "gravity", a.gravity, 0.001f, 1e6f, where);
    a.snap = Flag(o, "snap", a.snap, where);
    a.instant = Flag(o, "instant", a.instant, where);
    if (o.contains("analog")) {
        if (!o["analog"].is_array()) throw ParseError{where + ": 'analog' must be a list"};
        for (const Json& b : o["analog"]) {
            if (!b.is_object()) throw ParseError{where + ": each analog binding must be an object"};
            CheckFields(b, {"axis", "invert", "dead"}, where);
            if (!b.contains("axis") || !b["axis"].is_string())
                throw ParseError{where + ": analog 'axis' must be a text"};
            auto axis = ControlNames::ParseAxis(b["axis"].get<std::string>());
            if (!axis)
                throw ParseError{where + ": unknown gamepad axis '" + b["axis"].get<std::string>() + "'"};
            AnalogBinding binding;
            binding.axis = *axis;
            binding.invert = Flag(b, "invert", false, where);
            binding.dead = Number(b, "dead", binding.dead, 0.0f, 0.95f, where);
            a.analog.push_back(binding);
        }
    }
    if (a.positive.empty() && a.negative.empty() && a.analog.empty())
        throw ParseError{where + ": no control feeds it"};
    return a;
}
}  // namespace

std::optional<InputMap> InputMap::Parse(std::string_view json, std::string& error) {
    Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    try {
        if (!doc.is_object() || !doc.contains("axes") || !doc["axes"].is_array())
            throw ParseError{"the map must be an object with a list 'axes'"};
        CheckFields(doc, {"axes"}, "the map");
        InputMap map;
        std::set<std::string> seen;
        const Json& axes = doc["axes"];
        for (std::size_t i = 0; i < axes.size(); ++i) {
            AxisDefinition a = ParseAxis(axes[i], i);
            if (!seen.insert(a.name).second) throw ParseError{"axis '" + a.name + "' is defined twice"};
            map.definitions.push_back(std::move(a));
        }
        return map;
    } catch (const ParseError& e) {
        error = e.message;
    } catch (const Json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::optional<InputMap> InputMap::LoadShipped() {
    auto text = Resources::LoadText(SHIPPED_PATH);
    if (!text) {
        Log::Error("Input map " + std::string(SHIPPED_PATH) + " not found; no input axes are set up");
        return std::nullopt;
    }
    std::string error;
    auto map = Parse(*text, error);
    if (!map)
        Log::Error("Input map " + std::string(SHIPPED_PATH) + ": " + error + "; no input axes are set up");
    return map;
}

const AxisDefinition* InputMap::Find(std::string_view name) const {
    for (const auto& a : definitions)
        if (a.name == name) return &a;
    return nullptr;
}

void InputMap::Add(AxisDefinition axis) {
    for (auto& a : definitions)
        if (a.name == axis.name) {
            a = std::move(axis);
            return;
        }
    definitions.push_back(std::move(axis));
}

}  // namespace engine
