#include "game/session/SpawnPointRecord.h"

#include <array>

#include "engine/core/LogEscape.h"
#include "engine/serialization/NrbfObject.h"

namespace ringline {
namespace {

struct FloatField {
    std::string_view name;
    float SpawnPointRecord::*field;
};

constexpr std::array<FloatField, 4> FLOATS = {{
    {"x", &SpawnPointRecord::x},
    {"y", &SpawnPointRecord::y},
    {"z", &SpawnPointRecord::z},
    {"yaw", &SpawnPointRecord::yaw},
}};

}  // namespace

std::shared_ptr<engine::NrbfObject> SpawnPointRecord::ToNrbf() const {
    auto object = std::make_shared<engine::NrbfObject>(std::string(CLASS_NAME), std::string(LIBRARY_NAME));
    object->Add("name", name);
    for (const FloatField& f : FLOATS) object->Add(std::string(f.name), this->*f.field);
    return object;
}

bool SpawnPointRecord::FromNrbf(const engine::NrbfObject& object, SpawnPointRecord& out, std::string& error) {
    if (object.ClassName() != CLASS_NAME) {
        error = "a record of class " + engine::LogEscape::Text(object.ClassName(), 64) + ", not " +
                std::string(CLASS_NAME);
        return false;
    }
    SpawnPointRecord record;
    if (const engine::NrbfValue* value = object.Get("name"); value && !value->IsNull()) {
        const std::string* text = value->AsString();
        if (!text) {
            error = "member name is " + value->KindName() + ", not a string";
            return false;
        }
        record.name = *text;
    }
    for (const FloatField& f : FLOATS) {
        const engine::NrbfValue* value = object.Get(f.name);
        if (!value) continue;
        const float* number = value->As<float>();
        if (!number) {
            error = "member " + std::string(f.name) + " is " + value->KindName() + ", not a Single";
            return false;
        }
        record.*f.field = *number;
    }
    out = std::move(record);
    return true;
}

}  // namespace ringline
