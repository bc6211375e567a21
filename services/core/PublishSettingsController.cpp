#include "services/core/PublishSettingsController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogEscape.h"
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
    // The record's texts come from a resource file; only the print's own line breaks stay raw.
    const auto Field = [](const std::string& value) { return engine::LogEscape::Text(value); };
    std::string text(RULE);
    text += "\nPublishSettingsController: DebugPrint()";
    text += "\nPublishingPlatform.platformName = " + Field(p.platformName);
    text += "\nPublishingPlatform.applicationName = " + Field(p.applicationName);
    text += "\nPublishingPlatform.bundleID = " + Field(p.bundleID);
    text += "\nPublishingPlatform.applicationID = " + Field(p.applicationID);
    text += "\nPublishingPlatform.SKU = " + Field(p.SKU);
    text += "\nPublishingPlatform.familyPackageName = " + Field(p.familyPackageName);
    text += "\nPublishingPlatform.applicationVersion = " + Field(p.applicationVersion);
    text += "\nPublishingPlatform.bundleCodeVersion = " + Field(p.bundleCodeVersion);
    text += "\nPublishingPlatform.applicationIconPath = " + Field(p.applicationIconPath);
    text += "\nPublishingPlatform.scriptingDefineSymbols = " + Field(p.scriptingDefineSymbols);
    text += "\nPublishingPlatform.sulfix = " + Field(p.sulfix);
    text += "\nPublishingPlatform.platformFamily = " + PublishingPlatform::Name(p.platformFamily);
    text += "\nPublishingPlatform.platformType = " + PublishingPlatform::Name(p.platformType);
    text += "\nPublishingPlatform.googleAnalyticsTrackingCode = " + Field(p.googleAnalyticsTrackingCode);
    text += RULE;
    text += "\n";
    engine::Log::Info(text);
}

}  // namespace ringline
