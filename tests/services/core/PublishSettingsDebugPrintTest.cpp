#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "services/core/PublishSettingsController.h"

namespace ringline::test {
namespace {

using namespace std::string_literals;

// The record comes from a resource file: its texts must not reach the log with terminal controls or
// line breaks of their own, while the print keeps its own line per field.
TEST(PublishSettingsDebugPrint, FieldTextsAreEscapedAndThePrintKeepsItsLines) {
    PublishingPlatform record;
    record.platformName = "\x1b[2J\x1b]0;owned\x07";
    record.applicationName = "Ringline\nPublishingPlatform.bundleID = forged";
    record.bundleID = "com.example\0.hidden"s;
    record.SKU =
        "\xC2\x9B"
        "31m";
    record.sulfix = "Estação";
    PublishSettingsController::publishingPlatform = record;
    engine::LogCapture log;
    PublishSettingsController::DebugPrint();
    PublishSettingsController::publishingPlatform.reset();

    ASSERT_EQ(log.Lines(engine::LogLevel::Info).size(), 1u);
    EXPECT_EQ(log.Lines(engine::LogLevel::Info)[0],
              "--------------------------------------------\nPublishSettingsController: DebugPrint()"
              "\nPublishingPlatform.platformName = \\x1B[2J\\x1B]0;owned\\x07"
              "\nPublishingPlatform.applicationName = Ringline\\nPublishingPlatform.bundleID = forged"
              "\nPublishingPlatform.bundleID = com.example\\x00.hidden"
              "\nPublishingPlatform.applicationID = "
              "\nPublishingPlatform.SKU = \\xC2\\x9B31m"
              "\nPublishingPlatform.familyPackageName = "
              "\nPublishingPlatform.applicationVersion = "
              "\nPublishingPlatform.bundleCodeVersion = "
              "\nPublishingPlatform.applicationIconPath = "
              "\nPublishingPlatform.scriptingDefineSymbols = "
              "\nPublishingPlatform.sulfix = Estação"
              "\nPublishingPlatform.platformFamily = Apple_IOS"
              "\nPublishingPlatform.platformType = Free"
              "\nPublishingPlatform.googleAnalyticsTrackingCode = "
              "--------------------------------------------\n");
}

}  // namespace
}  // namespace ringline::test
