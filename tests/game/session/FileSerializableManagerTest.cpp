#include <gtest/gtest.h>

#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfObject.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/session/FileSerializableManager.h"
#include "tests/game/session/SessionFixture.h"

namespace ringline::test {
namespace {

using engine::LogLevel;

const std::vector<SpawnPointRecord> RECORDS = {
    {"SpawnPoint_Station01_Locomotive", 12.5f, 0.25f, -340.0f, 90.0f},
    {"SpawnPoint_Station01_Wagon (1)", 12.5f, 0.25f, -358.75f, 90.0f},
    {"SpawnPoint_Estação_Wagon", -0.0f, 1e-7f, 3.4e38f, -180.0f},
};

class FileSerializableManagerTest : public SessionFixture {
  protected:
    std::string DataFolder() const { return (root / "data").string(); }
    void TempFile(const std::string& name, const std::string& bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
};

TEST_F(FileSerializableManagerTest, SavedListsLoadBackFromTheDataFolder) {
    FileSerializableManager writer("spawns");
    writer.saveFile(RECORDS);
    EXPECT_EQ(writer.listOfData, RECORDS);
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "data" / "spawns"));
    EXPECT_EQ(log.Lines(LogLevel::Info),
              std::vector<std::string>{"Saving... " + DataFolder() + "/spawns.bytes done! Size: 3"});

    FileSerializableManager reader("spawns");
    EXPECT_EQ(reader.loadFile(), RECORDS);
    writer.saveFile({});
    EXPECT_TRUE(reader.loadFile().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(FileSerializableManagerTest, MissingAndDamagedFilesKeepTheList) {
    FileSerializableManager manager("nada");
    EXPECT_TRUE(manager.loadFile().empty());
    EXPECT_EQ(log.Lines(LogLevel::Info),
              std::vector<std::string>{"Arquivo " + DataFolder() + "/nada nao existe!"});

    manager.saveFile(RECORDS);
    std::string bytes;
    {
        std::ifstream in(root / "data" / "nada", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (std::size_t cut : {std::size_t{0}, std::size_t{17}, bytes.size() / 2, bytes.size() - 1}) {
        std::ofstream(root / "data" / "nada", std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
        log.Clear();
        EXPECT_EQ(manager.loadFile(), RECORDS);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << cut;
        EXPECT_TRUE(log.Lines(LogLevel::Error)[0].starts_with("Arquivo " + DataFolder() +
                                                              "/nada nao pode ser lido: "));
    }
}

TEST_F(FileSerializableManagerTest, NamesThatLeaveTheDataFolderOrHitThePreferencesAreRefused) {
    engine::Prefs::Open(root / "data" / "progress.sav");
    engine::Prefs::SetInt("fuel", 7);
    ASSERT_TRUE(engine::Prefs::Save());
    const std::string saved = engine::test::TempFolder::ReadBytes(root / "data" / "progress.sav");
    TempFile("outside", "keep");

    const std::vector<std::string> names = {"../outside",
                                            "sub/x",
                                            "/tmp/x",
                                            "..",
                                            ".",
                                            "",
                                            "a\\b",
                                            "x..y",
                                            "prefs.dat",
                                            "progress.sav",
                                            std::string("nul\0name", 8)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        FileSerializableManager manager(name);
        manager.listOfData = {RECORDS[0]};
        log.Clear();
        manager.saveFile(RECORDS);
        EXPECT_EQ(manager.listOfData, std::vector<SpawnPointRecord>{RECORDS[0]});
        EXPECT_EQ(manager.loadFile(), std::vector<SpawnPointRecord>{RECORDS[0]});
        ASSERT_EQ(log.Count(LogLevel::Error), 2u);
        EXPECT_TRUE(log.Lines(LogLevel::Error)[0].starts_with("Saving... "));
        EXPECT_NE(log.Lines(LogLevel::Error)[0].find(" recusado: "), std::string::npos);
        EXPECT_EQ(log.Count(LogLevel::Info), 0u);
    }
    EXPECT_EQ(engine::test::TempFolder::ReadBytes(root / "data" / "progress.sav"), saved);
    EXPECT_EQ(engine::test::TempFolder::ReadBytes(root / "outside"), "keep");
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "sub"));
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "prefs.dat"));
    engine::Prefs::Open(root / "data" / "progress.sav");
    EXPECT_EQ(engine::Prefs::GetInt("fuel"), 7);
}

TEST_F(FileSerializableManagerTest, AFailedSaveKeepsTheListOfTheLastSave) {
    FileSerializableManager manager("busy");
    manager.saveFile({RECORDS[1]});
    ASSERT_EQ(log.Count(LogLevel::Error), 0u);
    // A folder now sits where the file must go, so the write cannot replace it.
    std::filesystem::remove(root / "data" / "busy");
    std::filesystem::create_directories(root / "data" / "busy" / "inside");
    manager.saveFile(RECORDS);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(manager.listOfData, std::vector<SpawnPointRecord>{RECORDS[1]});
}

TEST_F(FileSerializableManagerTest, StreamsOfAnotherShapeAreRefused) {
    auto wrongClass = std::make_shared<engine::NrbfObject>("PublishingPlatform", "Other");
    auto badSize = std::make_shared<engine::NrbfObject>("System.Collections.Generic.List`1[[X, Y]]");
    badSize->Add("_size", std::int32_t{5});
    auto badRecord = std::make_shared<engine::NrbfObject>("System.Collections.Generic.List`1[[X, Y]]");
    auto record = std::make_shared<engine::NrbfObject>("SpawnPointRecord", "Lib");
    record->Add("x", std::string("not a number"));
    badRecord->Add("_items", engine::NrbfArray::Objects({engine::NrbfValue(record)}));
    badRecord->Add("_size", std::int32_t{1});
    for (const auto& root : {wrongClass, badSize, badRecord}) {
        const auto written = engine::NrbfWriter::Write(engine::NrbfValue(root));
        ASSERT_TRUE(written.ok()) << written.error();
        std::vector<SpawnPointRecord> out = RECORDS;
        std::string error;
        EXPECT_FALSE(FileSerializableManager::Decode(written.bytes(), out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out, RECORDS);
    }
}

TEST_F(FileSerializableManagerTest, ClassNamesFromTheStreamReachTheRefusalEscaped) {
    auto forgedRoot = std::make_shared<engine::NrbfObject>("Evil\nerror: forged line", "Lib");
    auto list = std::make_shared<engine::NrbfObject>("System.Collections.Generic.List`1[[X, Y]]");
    list->Add("_items", engine::NrbfArray::Objects({engine::NrbfValue(
                            std::make_shared<engine::NrbfObject>("Rec\x1b[2J\xC2\x9B", "Lib"))}));
    list->Add("_size", std::int32_t{1});
    const std::pair<std::shared_ptr<engine::NrbfObject>, std::string> cases[] = {
        {forgedRoot, "the stream holds object Evil\\nerror: forged line, not a list"},
        {list, "record 0: a record of class Rec\\x1B[2J\\xC2\\x9B, not SpawnPointRecord"},
    };
    for (const auto& [root, expected] : cases) {
        const auto written = engine::NrbfWriter::Write(engine::NrbfValue(root));
        ASSERT_TRUE(written.ok()) << written.error();
        std::vector<SpawnPointRecord> out;
        std::string error;
        EXPECT_FALSE(FileSerializableManager::Decode(written.bytes(), out, error));
        EXPECT_EQ(error, expected);
    }
}

TEST_F(FileSerializableManagerTest, ShippedResourcesLoadWithoutTheBytesEnding) {
    std::string error;
    const auto full = FileSerializableManager::Encode(RECORDS, error);
    const auto empty = FileSerializableManager::Encode({}, error);
    ASSERT_TRUE(error.empty()) << error;
    WriteResource("Data/spawns.bytes", std::string(full.begin(), full.end()));
    WriteResource("Data/none.bytes", std::string(empty.begin(), empty.end()));
    WriteResource("Data/zero.bytes", "");

    FileSerializableManager shipped("Data/spawns.bytes");
    EXPECT_TRUE(shipped.loadFileFromResourses());
    EXPECT_EQ(shipped.listOfData, RECORDS);
    FileSerializableManager none("Data/none.bytes");
    EXPECT_FALSE(none.loadFileFromResourses());
    for (const char* name : {"Data/zero", "Data/absent.bytes"}) {
        FileSerializableManager manager(name);
        manager.listOfData = RECORDS;
        EXPECT_FALSE(manager.loadFileFromResourses());
        EXPECT_EQ(manager.listOfData, RECORDS);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ringline::test
