#include "engine/serialization/NrbfObject.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

std::optional<std::int32_t> FitInt32(const NrbfValue& value) {
    const auto integer = value.AsInteger();
    if (!integer || *integer < std::numeric_limits<std::int32_t>::min() ||
        *integer > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*integer);
}

}  // namespace

NrbfObject::NrbfObject(std::string className, std::string libraryName)
    : className(std::move(className)), libraryName(std::move(libraryName)) {}

std::shared_ptr<NrbfObject> NrbfObject::MakeEnum(std::string enumType, std::string libraryName,
                                                 std::int32_t value) {
    auto object = std::make_shared<NrbfObject>(std::move(enumType), std::move(libraryName));
    object->Add(std::string(ENUM_VALUE_MEMBER), value);
    return object;
}

void NrbfObject::Add(std::string name, NrbfValue value) {
    members.push_back({std::move(name), std::move(value)});
}

void NrbfObject::Set(std::string_view name, NrbfValue value) {
    for (auto& member : members) {
        if (member.name == name) {
            member.value = std::move(value);
            return;
        }
    }
    Add(std::string(name), std::move(value));
}

std::size_t NrbfObject::Remove(std::string_view name) {
    return std::erase_if(members, [&](const NrbfMember& member) { return member.name == name; });
}

const NrbfValue* NrbfObject::Get(std::string_view name) const {
    for (const auto& member : members) {
        if (member.name == name) return &member.value;
    }
    return nullptr;
}

std::int32_t NrbfObject::GetInt32(std::string_view name, std::int32_t fallback) const {
    const NrbfValue* value = Get(name);
    if (!value) return fallback;
    return FitInt32(*value).value_or(fallback);
}

std::int64_t NrbfObject::GetInt64(std::string_view name, std::int64_t fallback) const {
    const NrbfValue* value = Get(name);
    if (!value) return fallback;
    return value->AsInteger().value_or(fallback);
}

bool NrbfObject::GetBool(std::string_view name, bool fallback) const {
    const NrbfValue* value = Get(name);
    const bool* flag = value ? value->As<bool>() : nullptr;
    return flag ? *flag : fallback;
}

std::string NrbfObject::GetString(std::string_view name, std::string fallback) const {
    const NrbfValue* value = Get(name);
    const std::string* text = value ? value->AsString() : nullptr;
    return text ? *text : fallback;
}

double NrbfObject::GetDouble(std::string_view name, double fallback) const {
    const NrbfValue* value = Get(name);
    if (!value) return fallback;
    if (const double* d = value->As<double>()) return *d;
    if (const float* f = value->As<float>()) return *f;
    return fallback;
}

float NrbfObject::GetFloat(std::string_view name, float fallback) const {
    const NrbfValue* value = Get(name);
    const float* f = value ? value->As<float>() : nullptr;
    return f ? *f : fallback;
}

std::shared_ptr<NrbfObject> NrbfObject::GetObject(std::string_view name) const {
    const NrbfValue* value = Get(name);
    return value ? value->ObjectRef() : nullptr;
}

std::shared_ptr<NrbfArray> NrbfObject::GetArray(std::string_view name) const {
    const NrbfValue* value = Get(name);
    return value ? value->ArrayRef() : nullptr;
}

std::int32_t NrbfObject::GetEnum(std::string_view name, std::int32_t fallback) const {
    const NrbfValue* value = Get(name);
    if (!value) return fallback;
    if (const NrbfObject* object = value->AsObject()) return object->EnumValue().value_or(fallback);
    return FitInt32(*value).value_or(fallback);
}

bool NrbfObject::IsEnum() const {
    return members.size() == 1 && members[0].name == ENUM_VALUE_MEMBER && members[0].value.AsInteger();
}

std::optional<std::int32_t> NrbfObject::EnumValue() const {
    if (!IsEnum()) return std::nullopt;
    return FitInt32(members[0].value);
}

}  // namespace engine
