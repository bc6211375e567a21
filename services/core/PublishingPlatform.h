// The publishing record of a build (store family, listing, identifiers, version texts), as stored in the
// resource PlatformConfig.bytes. PublishSettingsController reads it; the publishing-record writer makes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class NrbfObject;
}

namespace ringline {

class PublishingPlatform {
  public:
    enum class PlatformFamily : std::int32_t {
        Apple_IOS = 0,
        Apple_OSX = 1,
        Android_GPlay = 2,
        Android_Amazon = 3,
        Windows_Phone = 4,
        Windows_Desktop = 5,
        Blackberry = 6,
    };
    enum class PlatformType : std::int32_t { Free = 0, Paid = 1, Premium = 2 };
    enum class TextureType : std::int32_t {
        DontCompress = 0,
        ETC1 = 1,
        ATC = 2,
        PVRTC = 3,
        DXT = 4,
        ASTC = 5,
        ETC2 = 6,
    };

    // How the record's class and its nested enumerations are named in the stream.
    static constexpr std::string_view CLASS_NAME = "PublishingPlatform";
    static constexpr std::string_view LIBRARY_NAME =
        "Ringline.Services, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view FAMILY_TYPE_NAME = "PublishingPlatform+PlatformFamily";
    static constexpr std::string_view TYPE_TYPE_NAME = "PublishingPlatform+PlatformType";
    static constexpr std::string_view TEXTURE_TYPE_NAME = "PublishingPlatform+TextureType";

    std::string platformName;
    std::string applicationName;
    std::string bundleID;
    std::string applicationID;
    std::string SKU;
    std::string familyPackageName;
    std::string applicationVersion;
    std::string bundleCodeVersion;
    std::string applicationIconPath;
    std::string scriptingDefineSymbols;
    std::string sulfix;
    PlatformFamily platformFamily = PlatformFamily::Apple_IOS;
    PlatformType platformType = PlatformType::Free;
    std::string googleAnalyticsTrackingCode;
    TextureType textureType = TextureType::DontCompress;
    bool commited = false;

    bool operator==(const PublishingPlatform&) const = default;

    // The stream object with the members in declaration order and the enumerations as enum values.
    std::shared_ptr<engine::NrbfObject> ToNrbf() const;
    // Maps the members it knows and ignores every other one, so nothing else of the stream (a keystore
    // password, say) is kept. A missing member keeps its default; a member of the wrong kind, an
    // enumeration value outside its type, or an object of another class, is refused with `error` set.
    static bool FromNrbf(const engine::NrbfObject& object, PublishingPlatform& out, std::string& error);

    // Enumeration names for the log; the number for a value outside the enumeration.
    static std::string Name(PlatformFamily family);
    static std::string Name(PlatformType type);
    static std::string Name(TextureType type);
};

}  // namespace ringline
