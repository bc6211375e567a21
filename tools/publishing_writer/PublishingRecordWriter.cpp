#include "tools/publishing_writer/PublishingRecordWriter.h"

#include "engine/prefs/DurableFile.h"
#include "engine/serialization/NrbfObject.h"
#include "engine/serialization/NrbfWriter.h"
#include "services/buildconfig/VaroBuildConfig.h"

namespace ringline {

PublishingPlatform PublishingRecordWriter::BuildRecord() {
    using C = VaroBuildConfig;
    PublishingPlatform record;
    record.platformName = C::PUBLISH_PLATFORM_NAME;
    record.applicationName = C::PUBLISH_APPLICATION_NAME;
    record.bundleID = C::FULL_BUNDLE_ID;
    // Google Play knows an application by its bundle identifier.
    record.applicationID = C::FULL_BUNDLE_ID;
    record.SKU = C::IOS_FREE_SKU;
    record.familyPackageName = C::PUBLISH_FAMILY_PACKAGE_NAME;
    record.applicationVersion = C::BUILD_VERSION;
    record.bundleCodeVersion = C::BUILD_CODE_VERSION;
    record.applicationIconPath = C::PUBLISH_ICON_PATH;
    record.scriptingDefineSymbols = C::PUBLISH_DEFINE_SYMBOLS;
    record.sulfix = C::PUBLISH_SUFFIX;
    record.platformFamily = PublishingPlatform::PlatformFamily::Android_GPlay;
    record.platformType = PublishingPlatform::PlatformType::Free;
    record.googleAnalyticsTrackingCode = C::PUBLISH_ANALYTICS_TRACKING_CODE;
    record.textureType = PublishingPlatform::TextureType::ETC2;
    record.commited = true;
    return record;
}

std::shared_ptr<engine::NrbfObject> PublishingRecordWriter::StreamObject(const PublishingPlatform& record) {
    auto object = record.ToNrbf();
    object->Add("keystoreName", std::string(VaroBuildConfig::KEYSTORE_NAME));
    object->Add("keyaliasName", std::string(VaroBuildConfig::KEYALIAS_NAME));
    // The signing passwords never go in: this file ships inside the game.
    return object;
}

bool PublishingRecordWriter::Write(const std::filesystem::path& file, std::string& error) {
    const engine::NrbfWriteResult written =
        engine::NrbfWriter::Write(engine::NrbfValue(StreamObject(BuildRecord())));
    if (!written.ok()) {
        error = written.error();
        return false;
    }
    const auto& bytes = written.bytes();
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (engine::DurableFile::Replace(file, view, true, error)) return true;
    if (error.empty()) error = "write failed";
    return false;
}

}  // namespace ringline
