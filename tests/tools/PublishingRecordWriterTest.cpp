#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "services/buildconfig/VaroBuildConfig.h"
#include "services/core/PublishSettingsController.h"
#include "tests/tools/ToolsFixture.h"
#include "tools/publishing_writer/PublishingRecordWriter.h"

namespace ringline::test {
namespace {

using engine::LogLevel;

class PublishingRecordWriterTest : public ToolsFixture {
  protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        ::unsetenv("RINGLINE_KEYSTORE_PASS");
        ::unsetenv("RINGLINE_KEYALIAS_PASS");
        engine::Resources::ClearForTests();
        PublishSettingsController::publishingPlatform.reset();
    }
    void TearDown() override {
        ::unsetenv("RINGLINE_KEYSTORE_PASS");
        ::unsetenv("RINGLINE_KEYALIAS_PASS");
        engine::Resources::ClearForTests();
        PublishSettingsController::publishingPlatform.reset();
        ToolsFixture::TearDown();
    }
    void LoadFrom(const std::filesystem::path& folder) {
        engine::Resources::SetRoot(folder);
        engine::GameObject::Create("PublishSettings")->AddComponent<PublishSettingsController>();
    }
};

TEST_F(PublishingRecordWriterTest, TheShippedRecordIsWhatTheSettingsGiveAndCarriesNoPassword) {
    const std::filesystem::path shipped =
        std::filesystem::path(RINGLINE_RESOURCES_DIR) / "PlatformConfig.bytes";
    std::string error;
    ASSERT_TRUE(PublishingRecordWriter::Write(root / "PlatformConfig.bytes", error)) << error;
    EXPECT_EQ(Read(root / "PlatformConfig.bytes"), Read(shipped));
    EXPECT_EQ(Read(shipped).find("Pass"), std::string::npos);

    LoadFrom(RINGLINE_RESOURCES_DIR);
    ASSERT_TRUE(PublishSettingsController::publishingPlatform);
    const PublishingPlatform& p = *PublishSettingsController::publishingPlatform;
    EXPECT_EQ(p, PublishingRecordWriter::BuildRecord());
    EXPECT_EQ(p.bundleID, VaroBuildConfig::FULL_BUNDLE_ID);
    EXPECT_EQ(p.applicationVersion, "1.2.3");
    EXPECT_EQ(p.bundleCodeVersion, "12326");
    EXPECT_EQ(p.platformFamily, PublishingPlatform::PlatformFamily::Android_GPlay);
    EXPECT_EQ(p.platformType, PublishingPlatform::PlatformType::Free);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The record ships inside the game: signing passwords set for the signing step stay out of it, and
// the record is the same as without them.
TEST_F(PublishingRecordWriterTest, SigningPasswordsInTheEnvironmentNeverReachTheRecord) {
    ::setenv("RINGLINE_KEYSTORE_PASS", "store-secret-1", 1);
    ::setenv("RINGLINE_KEYALIAS_PASS", "alias-secret-2", 1);
    std::string error;
    ASSERT_TRUE(PublishingRecordWriter::Write(root / "PlatformConfig.bytes", error)) << error;
    const std::string bytes = Read(root / "PlatformConfig.bytes");
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
    EXPECT_EQ(bytes.find("Pass"), std::string::npos);
    EXPECT_EQ(bytes, Read(std::filesystem::path(RINGLINE_RESOURCES_DIR) / "PlatformConfig.bytes"));

    LoadFrom(root);
    ASSERT_TRUE(PublishSettingsController::publishingPlatform);
    EXPECT_EQ(*PublishSettingsController::publishingPlatform, PublishingRecordWriter::BuildRecord());
    PublishSettingsController::DebugPrint();
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find("secret"), std::string::npos) << entry.message;
    }
}

TEST_F(PublishingRecordWriterTest, AnUnwritableTargetFailsAndKeepsTheOldFile) {
    std::ofstream(root / "PlatformConfig.bytes") << "old";
    std::string error;
    EXPECT_FALSE(PublishingRecordWriter::Write(root / "missing" / "PlatformConfig.bytes", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(root / "PlatformConfig.bytes"), "old");
}

}  // namespace
}  // namespace ringline::test
