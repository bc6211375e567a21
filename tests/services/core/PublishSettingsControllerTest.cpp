#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/TempFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/serialization/NrbfObject.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "services/core/PublishSettingsController.h"

namespace ringline::test {
namespace {

using engine::LogLevel;
using Family = PublishingPlatform::PlatformFamily;
using Type = PublishingPlatform::PlatformType;

// Little-endian bytes of a hand-made stream.
class Bytes {
  public:
    Bytes& U8(std::uint8_t v) {
        data.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Length-prefixed string; every text here is shorter than 128 bytes, so the length is one byte.
    Bytes& Text(std::string_view s) {
        U8(static_cast<std::uint8_t>(s.size()));
        data += s;
        return *this;
    }
    std::string data;
};

constexpr std::string_view PASSWORD = "hunter2-keystore";

// A record as another tool version might write it: a member the game does not know (the keystore
// password) between known ones, two enumerations sharing one library, and members left out.
std::string FixtureStream() {
    Bytes b;
    b.U8(0).I32(1).I32(-1).I32(1).I32(0);                       // header: root id 1, version 1.0
    b.U8(12).I32(2).Text("Publishing.Tools, Version=2.0.0.0");  // library 2
    b.U8(5).I32(1).Text("PublishingPlatform").I32(7);           // class with members and types, id 1
    for (auto name : {"platformName", "applicationName", "keystorePass", "bundleID", "platformFamily",
                      "platformType", "commited"})
        b.Text(name);
    b.U8(1).U8(1).U8(1).U8(1).U8(4).U8(4).U8(0);  // String x4, Class x2, Primitive
    b.Text("PublishingPlatform+PlatformFamily").I32(2);
    b.Text("PublishingPlatform+PlatformType").I32(2);
    b.U8(1);                                         // commited: Boolean
    b.I32(2);                                        // the class's library
    b.U8(6).I32(3).Text("Android GooglePlay Free");  // platformName
    b.U8(6).I32(4).Text("Ringline");                 // applicationName
    b.U8(6).I32(5).Text(PASSWORD);                   // keystorePass
    b.U8(6).I32(6).Text("com.example.ringline");     // bundleID
    // platformFamily: an enum object, Int32 value__ = 2 (Android_GPlay)
    b.U8(5).I32(7).Text("PublishingPlatform+PlatformFamily").I32(1).Text("value__").U8(0).U8(8).I32(2).I32(2);
    // platformType: its own enum class, value 1 (Paid)
    b.U8(5).I32(8).Text("PublishingPlatform+PlatformType").I32(1).Text("value__").U8(0).U8(8).I32(2).I32(1);
    b.U8(1);   // commited = true
    b.U8(11);  // message end
    return b.data;
}

class PublishSettingsControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::ClearForTests();
        engine::Resources::SetRoot(root);
        PublishSettingsController::publishingPlatform.reset();
    }
    void TearDown() override {
        PublishSettingsController::publishingPlatform.reset();
        engine::Resources::ClearForTests();
    }
    void WriteConfig(const std::string& bytes) {
        std::ofstream(root / "PlatformConfig.bytes", std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string Written(const engine::NrbfObject& object) {
        const auto result =
            engine::NrbfWriter::Write(engine::NrbfValue(std::make_shared<engine::NrbfObject>(object)));
        EXPECT_TRUE(result.ok()) << result.error();
        return std::string(result.bytes().begin(), result.bytes().end());
    }
    void Load() { engine::GameObject::Create("PublishSettings")->AddComponent<PublishSettingsController>(); }

    engine::test::TempFolder temp{"ringline-publish"};
    std::filesystem::path root = temp.Path();
    engine::World world;
    engine::LogCapture log;
};

TEST_F(PublishSettingsControllerTest, HandMadeStreamLoadsAndTheUnknownPasswordIsDropped) {
    WriteConfig(FixtureStream());
    Load();
    ASSERT_TRUE(PublishSettingsController::publishingPlatform)
        << testing::PrintToString(log.Lines(LogLevel::Error));
    const PublishingPlatform& p = *PublishSettingsController::publishingPlatform;
    EXPECT_EQ(p.platformName, "Android GooglePlay Free");
    EXPECT_EQ(p.applicationName, "Ringline");
    EXPECT_EQ(p.bundleID, "com.example.ringline");
    EXPECT_EQ(p.platformFamily, Family::Android_GPlay);
    EXPECT_EQ(p.platformType, Type::Paid);
    EXPECT_TRUE(p.commited);
    EXPECT_EQ(p.SKU, "");
    EXPECT_EQ(p.textureType, PublishingPlatform::TextureType::DontCompress);

    PublishSettingsController::DebugPrint();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Lines(LogLevel::Info)[0],
              "--------------------------------------------\nPublishSettingsController: DebugPrint()"
              "\nPublishingPlatform.platformName = Android GooglePlay Free"
              "\nPublishingPlatform.applicationName = Ringline"
              "\nPublishingPlatform.bundleID = com.example.ringline"
              "\nPublishingPlatform.applicationID = "
              "\nPublishingPlatform.SKU = "
              "\nPublishingPlatform.familyPackageName = "
              "\nPublishingPlatform.applicationVersion = "
              "\nPublishingPlatform.bundleCodeVersion = "
              "\nPublishingPlatform.applicationIconPath = "
              "\nPublishingPlatform.scriptingDefineSymbols = "
              "\nPublishingPlatform.sulfix = "
              "\nPublishingPlatform.platformFamily = Android_GPlay"
              "\nPublishingPlatform.platformType = Paid"
              "\nPublishingPlatform.googleAnalyticsTrackingCode = "
              "--------------------------------------------\n");
    EXPECT_EQ(log.Lines(LogLevel::Info)[0].find(PASSWORD), std::string::npos);
}

TEST_F(PublishSettingsControllerTest, MissingResourceIsOneErrorAndNoRecord) {
    Load();
    EXPECT_FALSE(PublishSettingsController::publishingPlatform);
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{"PlatformConfig.bytes not found"});
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(PublishSettingsControllerTest, BadStreamsAreRefusedAndKeepThePreviousRecord) {
    PublishingPlatform previous;
    previous.platformName = "kept";
    PublishSettingsController::publishingPlatform = previous;

    engine::NrbfObject otherClass("MissionConfig", "Ringline.Game");
    otherClass.Add("IsInverted", true);
    PublishingPlatform sample;
    auto wrongKind = sample.ToNrbf();
    wrongKind->Set("bundleID", std::int32_t{42});
    auto wrongEnum = sample.ToNrbf();
    wrongEnum->Set("platformType", std::string("Free"));
    const std::string fixture = FixtureStream();
    const std::string streams[] = {
        Written(otherClass),
        Written(*wrongKind),
        Written(*wrongEnum),
        fixture.substr(0, fixture.size() / 2),
        "",
        "PlatformConfig",
    };
    for (const std::string& bytes : streams) {
        WriteConfig(bytes);
        log.Clear();
        Load();
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Entries()[0].message.starts_with("PlatformConfig.bytes Exception: "))
            << log.Entries()[0].message;
        EXPECT_EQ(PublishSettingsController::publishingPlatform, previous);
    }
}

// A class name from the stream cannot forge a second log line.
TEST_F(PublishSettingsControllerTest, AForeignClassNameIsEscapedInTheRefusal) {
    engine::NrbfObject forged("Evil\nPlatformConfig.bytes loaded", "Ringline.Game");
    forged.Add("IsInverted", true);
    WriteConfig(Written(forged));
    log.Clear();
    Load();
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& message = log.Entries()[0].message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_NE(message.find("Evil\\nPlatformConfig"), std::string::npos) << message;
}

// A value an enumeration does not have is refused with the file, the member and the value named.
TEST_F(PublishSettingsControllerTest, OutOfRangeEnumerationValuesAreRefused) {
    struct Case {
        const char* member;
        const char* type;
        std::int32_t value;
        const char* range;
    };
    const Case cases[] = {{"platformFamily", "PublishingPlatform+PlatformFamily", 7, "0 to 6"},
                          {"platformFamily", "PublishingPlatform+PlatformFamily", -1, "0 to 6"},
                          {"platformType", "PublishingPlatform+PlatformType", 3, "0 to 2"},
                          {"textureType", "PublishingPlatform+TextureType", 40, "0 to 6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.value));
        PublishSettingsController::publishingPlatform.reset();
        auto object = PublishingPlatform().ToNrbf();
        object->Set(c.member, engine::NrbfObject::MakeEnum(
                                  c.type, std::string(PublishingPlatform::LIBRARY_NAME), c.value));
        WriteConfig(Written(*object));
        log.Clear();
        Load();
        EXPECT_EQ(log.Lines(LogLevel::Error),
                  (std::vector<std::string>{"PlatformConfig.bytes Exception: member " +
                                            std::string(c.member) + " holds " + std::to_string(c.value) +
                                            ", outside " + c.type + " (" + c.range + ")"}));
        EXPECT_FALSE(PublishSettingsController::publishingPlatform);
    }
}

TEST_F(PublishSettingsControllerTest, ALaterControllerLoadsAgainAndReplacesTheRecord) {
    PublishingPlatform first;
    first.platformName = "first";
    first.platformFamily = Family::Blackberry;
    WriteConfig(Written(*first.ToNrbf()));
    Load();
    ASSERT_TRUE(PublishSettingsController::publishingPlatform);
    EXPECT_EQ(*PublishSettingsController::publishingPlatform, first);

    PublishingPlatform second = first;
    second.platformName = "second";
    second.textureType = PublishingPlatform::TextureType::ASTC;
    second.commited = true;
    WriteConfig(Written(*second.ToNrbf()));
    Load();
    EXPECT_EQ(*PublishSettingsController::publishingPlatform, second);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PublishSettingsControllerTest, EnumerationValuesOutsideTheirTablePrintAsNumbers) {
    PublishingPlatform odd;
    odd.platformFamily = static_cast<Family>(9);
    PublishSettingsController::publishingPlatform = odd;
    PublishSettingsController::DebugPrint();
    EXPECT_NE(log.Lines(LogLevel::Info).at(0).find("\nPublishingPlatform.platformFamily = 9\n"),
              std::string::npos);

    PublishSettingsController::publishingPlatform.reset();
    log.Clear();
    PublishSettingsController::DebugPrint();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(PublishingPlatformTest, MutatedStreamsAreReadOrRefusedAndNeverYieldThePassword) {
    const std::string fixture = FixtureStream();
    std::mt19937 random(7);
    int read = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string bytes = fixture;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] = static_cast<char>(random());
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        const engine::NrbfResult result = engine::NrbfReader::Read({data, bytes.size()});
        if (!result.ok() || !result.object()) continue;
        PublishingPlatform record;
        std::string error;
        if (!PublishingPlatform::FromNrbf(*result.object(), record, error)) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ++read;
        for (const std::string* field : {&record.platformName, &record.applicationName, &record.bundleID}) {
            EXPECT_NE(*field, PASSWORD);
        }
    }
    EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace ringline::test
