#include "services/core/PublishSettingsController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/serialization/NrbfReader.h"

namespace ringline {
namespace {
constexpr std::string_view RULE = "--------------------------------------------";
}

void PublishSettingsController::Awake() {
    DontDestroyOnLoad(&gameObject());
    DeserializePlatformConfig();
}

void PublishSettingsController::DeserializePlatformConfig() {
    const auto bytes = engine::Resources::LoadBytes("PlatformConfig");
    if (!bytes) {
        engine::Log::Error("PlatformConfig.bytes not found");
        return;
    }
    const engine::NrbfResult result = engine::NrbfReader::Read(*bytes);
    std::string error;
    if (!result.ok()) {
        error = result.error();
    } else if (const auto object = result.object()) {
        PublishingPlatform record;
        if (PublishingPlatform::FromNrbf(*object, record, error)) {
            publishingPlatform = std::move(record);
            return;
        }
    } else {
        error = "the stream holds " + result.value().KindName() + ", not a " +
                std::string(PublishingPlatform::CLASS_NAME);
    }
    engine::Log::Error("PlatformConfig.bytes Exception: " + error);
}

void PublishSettingsController::DebugPrint() {
    if (!publishingPlatform) {
        engine::Log::Error("PublishSettingsController: DebugPrint() without a loaded PublishingPlatform");
        return;
    }
    const PublishingPlatform& p = *publishingPlatform;
    std::string text(RULE);
    text += "\nPublishSettingsController: DebugPrint()";
    text += "\nPublishingPlatform.platformName = " + p.platformName;
    text += "\nPublishingPlatform.applicationName = " + p.applicationName;
    text += "\nPublishingPlatform.bundleID = " + p.bundleID;
    text += "\nPublishingPlatform.applicationID = " + p.applicationID;
    text += "\nPublishingPlatform.SKU = " + p.SKU;
    text += "\nPublishingPlatform.familyPackageName = " + p.familyPackageName;
    text += "\nPublishingPlatform.applicationVersion = " + p.applicationVersion;
    text += "\nPublishingPlatform.bundleCodeVersion = " + p.bundleCodeVersion;
    text += "\nPublishingPlatform.applicationIconPath = " + p.applicationIconPath;
    text += "\nPublishingPlatform.scriptingDefineSymbols = " + p.scriptingDefineSymbols;
    text += "\nPublishingPlatform.sulfix = " + p.sulfix;
    text += "\nPublishingPlatform.platformFamily = " + PublishingPlatform::Name(p.platformFamily);
    text += "\nPublishingPlatform.platformType = " + PublishingPlatform::Name(p.platformType);
    text += "\nPublishingPlatform.googleAnalyticsTrackingCode = " + p.googleAnalyticsTrackingCode;
    text += RULE;
    text += "\n";
    engine::Log::Info(text);
}

}  // namespace ringline
