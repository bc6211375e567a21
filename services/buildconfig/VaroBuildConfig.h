// The build's compiled-in constants: company, version, store identifiers, target platform and listing
// type, plus the publishing and link settings that go with them. The service layer and the
// publishing-record writer read them; nothing changes them at run time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ringline {

enum class VaroPlatformTarget : std::int32_t {
    Android_GooglePlay = 0,
    Android_Amazon = 1,
    Android_BlackBerry = 2,
    Apple_iOS = 3,
    Apple_MacOSX = 4,
    HTML5_WebGL = 5,
    Windows_Store = 6,
    // This project's own desktop build (Linux); no store of its own, so it opens no store pages.
    Linux_Desktop = 7,
};

enum class VaroBuildType : std::int32_t { Free = 0, Paid = 1, Premium = 2 };

// Build variants only; not consulted at run time.
enum class VaroAndroidTexture : std::int32_t {
    Android_DONT = 0,
    Android_ETC2 = 1,
    Android_ETC1 = 2,
    Android_DXT = 3,
    Android_PVRTC = 4,
    Android_ATC = 5,
    Android_ASTC = 6,
};

enum class VaroAndroidProcessor : std::int32_t { FAT = 0, ARMv7 = 1, ARM64 = 2 };

class VaroBuildConfig {
  public:
    static constexpr std::string_view COMPANY_NAME = "Quillon Games";
    static constexpr std::string_view BUILD_VERSION = "1.2.3";
    static constexpr std::string_view BUILD_CODE_VERSION = "12326";
    static constexpr std::string_view FULL_BUNDLE_ID = "com.quillongames.ringline";
    static constexpr std::string_view IOS_FREE_SKU = "2015.04.27";
    // Store id of the iOS free listing; "0" until the listing exists.
    static constexpr std::string_view IOS_FREE_APPID = "0";
    // "0" stands for a listing that does not exist.
    static constexpr std::string_view IOS_PAID_SKU = "0";
    static constexpr std::string_view IOS_PAID_APPID = "0";
    static constexpr std::string_view IOS_PREMIUM_SKU = "0";
    static constexpr std::string_view IOS_PREMIUM_APPID = "0";
    static constexpr std::string_view MAC_PREMIUM_SKU = "0";
    static constexpr std::string_view MAC_PREMIUM_APPID = "0";
    static constexpr std::string_view GPLAY_LEADERBOARD = "0";
    // The platform this executable is built for: a per-target build setting, defined for each program
    // by ringline_build_platform() in CMake (the game's desktop build, or the store build for tools
    // and tests).
    static const VaroPlatformTarget BUILD_PLATFORM;
    // The store build the publishing record and the store settings below describe.
    static constexpr VaroPlatformTarget STORE_PLATFORM = VaroPlatformTarget::Android_GooglePlay;
    static constexpr VaroBuildType BUILD_TYPE = VaroBuildType::Free;
    static constexpr bool SPLIT_ANDROID_BINARY = true;

    // Publishing record of this build, written into PlatformConfig.bytes by the publishing-record writer.
    static constexpr std::string_view PUBLISH_PLATFORM_NAME = "Android GooglePlay Free";
    static constexpr std::string_view PUBLISH_APPLICATION_NAME = "Ringline";
    static constexpr std::string_view PUBLISH_FAMILY_PACKAGE_NAME = "com.quillongames";
    static constexpr std::string_view PUBLISH_ICON_PATH = "Icons/icon_android_gplay_free.png";
    static constexpr std::string_view PUBLISH_DEFINE_SYMBOLS = "VARO_ANDROID;VARO_GPLAY;VARO_FREE";
    static constexpr std::string_view PUBLISH_SUFFIX = "_GPlayFree";
    static constexpr std::string_view PUBLISH_ANALYTICS_TRACKING_CODE = "UA-00000000-1";

    // Signing keystore of the store build. Only the names are compiled in; the passwords stay in these
    // environment variables for the signing step to read when it signs. No file of the build holds
    // them (the publishing record ships inside the game), and nothing logs or shows them.
    static constexpr std::string_view KEYSTORE_NAME = "ringline.keystore";
    static constexpr std::string_view KEYALIAS_NAME = "ringline";
    static constexpr std::string_view KEYSTORE_PASS_SETTING = "RINGLINE_KEYSTORE_PASS";
    static constexpr std::string_view KEYALIAS_PASS_SETTING = "RINGLINE_KEYALIAS_PASS";

    // The video network's application ids of the store listings (the network runs with the Android one).
    static constexpr std::string_view VIDEONET_IOS_GAME_ID = "1234566";
    static constexpr std::string_view VIDEONET_ANDROID_GAME_ID = "1234567";
    // Store pages of the game the backfill banner promotes.
    static constexpr std::string_view BACKFILL_GPLAY_PAGE =
        "https://play.google.com/store/apps/details?id=com.quillongames.cargoline";
    static constexpr std::string_view BACKFILL_IOS_PAGE = "itms-apps://itunes.apple.com/app/id0";
    static constexpr std::string_view BACKFILL_MAC_PAGE = "macappstore://itunes.apple.com/app/id0";

    // Outbound link settings; each store link ends in its query key "id=" so the id is appended.
    static constexpr std::string_view GPLAY_DETAILS_LINK = "https://play.google.com/store/apps/details?id=";
    static constexpr std::string_view MAC_REVIEW_LINK =
        "macappstore://itunes.apple.com/app/review?action=write-review&id=";
    static constexpr std::string_view IOS_REVIEW_LINK =
        "itms-apps://itunes.apple.com/app/viewContentsUserReviews?action=write-review&id=";
    static constexpr std::string_view FEEDBACK_MAIL = "feedback@quillongames.com";
    static constexpr std::string_view DEVELOPER_PAGE_APPLE =
        "https://apps.apple.com/developer/quillon-games/id0";
    static constexpr std::string_view DEVELOPER_PAGE_GPLAY =
        "https://play.google.com/store/apps/developer?id=Quillon+Games";
    static constexpr std::string_view PARTNER_PAGE_APPLE =
        "https://apps.apple.com/developer/quillon-partners/id0";
    static constexpr std::string_view PARTNER_PAGE_GPLAY =
        "https://play.google.com/store/apps/developer?id=Quillon+Partners";

    // Enumeration names as log lines and links spell them ("Android_GooglePlay"); the number for a
    // value outside the enumeration.
    static std::string Name(VaroPlatformTarget target);
    static std::string Name(VaroBuildType type);
};

}  // namespace ringline
