#include "services/core/PublishingPlatform.h"

#include "engine/core/LogEscape.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/serialization/NrbfObject.h"

namespace ringline {
namespace {

using engine::NrbfObject;
using engine::NrbfValue;

// One member of the record: its stream name and how it moves between the record and the stream.
struct StringField {
    std::string_view name;
    std::string PublishingPlatform::*field;
};

const std::vector<StringField>& LeadingStrings() {
    static const std::vector<StringField> fields = {
        {"platformName", &PublishingPlatform::platformName},
        {"applicationName", &PublishingPlatform::applicationName},
        {"bundleID", &PublishingPlatform::bundleID},
        {"applicationID", &PublishingPlatform::applicationID},
        {"SKU", &PublishingPlatform::SKU},
        {"familyPackageName", &PublishingPlatform::familyPackageName},
        {"applicationVersion", &PublishingPlatform::applicationVersion},
        {"bundleCodeVersion", &PublishingPlatform::bundleCodeVersion},
        {"applicationIconPath", &PublishingPlatform::applicationIconPath},
        {"scriptingDefineSymbols", &PublishingPlatform::scriptingDefineSymbols},
        {"sulfix", &PublishingPlatform::sulfix},
    };
    return fields;
}

bool ReadString(const NrbfObject& object, std::string_view name, std::string& out, std::string& error) {
    const NrbfValue* value = object.Get(name);
    if (!value || value->IsNull()) return true;
    if (const std::string* text = value->AsString()) {
        out = *text;
        return true;
    }
    error = "member " + std::string(name) + " is " + value->KindName() + ", not a string";
    return false;
}

bool ReadEnum(const NrbfObject& object, std::string_view name, std::int32_t& out, std::string& error) {
    const NrbfValue* value = object.Get(name);
    if (!value || value->IsNull()) return true;
    std::optional<std::int64_t> number;
    if (const NrbfObject* inner = value->AsObject()) {
        if (auto v = inner->EnumValue()) number = *v;
    } else if (value->PrimitiveType() != engine::NrbfPrimitiveType::Boolean) {
        number = value->AsInteger();
    }
    if (!number || *number < INT32_MIN || *number > INT32_MAX) {
        error = "member " + std::string(name) + " is " + value->KindName() + ", not an enumeration value";
        return false;
    }
    out = static_cast<std::int32_t>(*number);
    return true;
}

bool ReadBool(const NrbfObject& object, std::string_view name, bool& out, std::string& error) {
    const NrbfValue* value = object.Get(name);
    if (!value || value->IsNull()) return true;
    if (const bool* flag = value->As<bool>()) {
        out = *flag;
        return true;
    }
    error = "member " + std::string(name) + " is " + value->KindName() + ", not a bool";
    return false;
}

// An enumeration member must hold one of its type's values, 0 to last.
bool InRange(std::string_view member, std::string_view type, std::int32_t value, std::int32_t last,
             std::string& error) {
    if (value >= 0 && value <= last) return true;
    error = "member " + std::string(member) + " holds " + std::to_string(value) + ", outside " +
            std::string(type) + " (0 to " + std::to_string(last) + ")";
    return false;
}

std::string EnumName(std::int32_t value, std::initializer_list<const char*> names) {
    if (value >= 0 && static_cast<std::size_t>(value) < names.size()) return *(names.begin() + value);
    return std::to_string(value);
}

}  // namespace

std::shared_ptr<NrbfObject> PublishingPlatform::ToNrbf() const {
    auto object = std::make_shared<NrbfObject>(std::string(CLASS_NAME), std::string(LIBRARY_NAME));
    const std::string library(LIBRARY_NAME);
    for (const StringField& f : LeadingStrings()) object->Add(std::string(f.name), this->*f.field);
    object->Add("platformFamily", NrbfObject::MakeEnum(std::string(FAMILY_TYPE_NAME), library,
                                                       static_cast<std::int32_t>(platformFamily)));
    object->Add("platformType", NrbfObject::MakeEnum(std::string(TYPE_TYPE_NAME), library,
                                                     static_cast<std::int32_t>(platformType)));
    object->Add("googleAnalyticsTrackingCode", googleAnalyticsTrackingCode);
    object->Add("textureType", NrbfObject::MakeEnum(std::string(TEXTURE_TYPE_NAME), library,
                                                    static_cast<std::int32_t>(textureType)));
    object->Add("commited", commited);
    return object;
}

bool PublishingPlatform::FromNrbf(const NrbfObject& object, PublishingPlatform& out, std::string& error) {
    if (object.ClassName() != CLASS_NAME) {
        error =
            "the stream holds an object of class " + engine::LogEscape::Text(object.ClassName(), 64) + ", not " + std::string(CLASS_NAME);
        return false;
    }
    PublishingPlatform record;
    for (const StringField& f : LeadingStrings()) {
        if (!ReadString(object, f.name, record.*f.field, error)) return false;
    }
    std::int32_t family = static_cast<std::int32_t>(record.platformFamily);
    std::int32_t type = static_cast<std::int32_t>(record.platformType);
    std::int32_t texture = static_cast<std::int32_t>(record.textureType);
    if (!ReadEnum(object, "platformFamily", family, error) ||
        !ReadEnum(object, "platformType", type, error) ||
        !ReadString(object, "googleAnalyticsTrackingCode", record.googleAnalyticsTrackingCode, error) ||
        !ReadEnum(object, "textureType", texture, error) ||
        !ReadBool(object, "commited", record.commited, error)) {
        return false;
    }
    if (!InRange("platformFamily", FAMILY_TYPE_NAME, family,
                 static_cast<std::int32_t>(PlatformFamily::Blackberry), error) ||
        !InRange("platformType", TYPE_TYPE_NAME, type, static_cast<std::int32_t>(PlatformType::Premium),
                 error) ||
        !InRange("textureType", TEXTURE_TYPE_NAME, texture, static_cast<std::int32_t>(TextureType::ETC2),
                 error)) {
        return false;
    }
    record.platformFamily = static_cast<PlatformFamily>(family);
    record.platformType = static_cast<PlatformType>(type);
    record.textureType = static_cast<TextureType>(texture);
    out = std::move(record);
    return true;
}

std::string PublishingPlatform::Name(PlatformFamily family) {
    return EnumName(static_cast<std::int32_t>(family),
                    {"Apple_IOS", "Apple_OSX", "Android_GPlay", "Android_Amazon", "Windows_Phone",
                     "Windows_Desktop", "Blackberry"});
}

std::string PublishingPlatform::Name(PlatformType type) {
    return EnumName(static_cast<std::int32_t>(type), {"Free", "Paid", "Premium"});
}

std::string PublishingPlatform::Name(TextureType type) {
    return EnumName(static_cast<std::int32_t>(type),
                    {"DontCompress", "ETC1", "ATC", "PVRTC", "DXT", "ASTC", "ETC2"});
}

}  // namespace ringline
