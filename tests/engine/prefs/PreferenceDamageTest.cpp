#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceCodec.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

namespace engine {
namespace {

using test::TempFolder;

std::string GoodFile() {
    PreferenceMap values{{"k1", 11}, {"k2", 22}, {"speed", 3.5f}, {"name", std::string("Estação")}};
    std::string bytes, error;
    EXPECT_TRUE(PreferenceCodec::Encode(values, bytes, error));
    return bytes;
}

void PutU32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Damage that a checksum alone would catch is covered as well; these keep the checksum right so
// the structural checks are the ones that must answer.
std::string Resealed(std::string b) {
    std::uint64_t sum = PreferenceCodec::Checksum(std::string_view(b).substr(0, b.size() - 8));
    for (int i = 0; i < 8; ++i) b[b.size() - 8 + i] = static_cast<char>((sum >> (8 * i)) & 0xff);
    return b;
}

struct DamageCase {
    const char* name;
    std::string bytes;
    const char* reason;  // part of the logged reason
};

std::vector<DamageCase> DamageCases() {
    const std::string good = GoodFile();
    // Records are sorted by key: "k1" comes first, right after the 24-byte header.
    const std::size_t firstRecord = PreferenceCodec::HEADER_BYTES;
    auto flipped = [&](std::size_t at) {
        std::string b = good;
        b[at] ^= 0x20;
        return b;
    };
    auto withU32 = [&](std::size_t at, std::uint32_t v) {
        std::string b = good;
        PutU32(b, at, v);
        return b;
    };
    std::string foreign = good;
    foreign.replace(0, 8, "\x89PNG\r\n\x1a\n");
    std::string duplicate = good;
    duplicate.replace(duplicate.find("k2"), 2, "k1");
    std::string unknownType = good;
    unknownType[firstRecord] = 9;

    return {
        {"garbage", "this is not a preferences file at all\n", "not a preferences file"},
        {"empty", "", "empty"},
        {"truncated in magic", good.substr(0, 4), "truncated"},
        {"truncated after magic", good.substr(0, 8), "truncated"},
        {"truncated in header", good.substr(0, 20), "truncated"},
        {"truncated after header", good.substr(0, 24), "truncated"},
        {"truncated in records", good.substr(0, good.size() / 2), "truncated"},
        {"truncated in checksum", good.substr(0, good.size() - 1), "truncated"},
        {"trailing bytes", good + "extra", "unexpected bytes"},
        {"flipped record byte", flipped(good.size() / 2), "bad checksum"},
        {"flipped checksum byte", flipped(good.size() - 3), "bad checksum"},
        {"flipped count byte", flipped(12), "bad checksum"},
        {"foreign magic", foreign, "not a preferences file"},
        {"newer version", Resealed(withU32(8, 2)), "unsupported version 2"},
        {"huge count", Resealed(withU32(12, 0xffffffffu)), "record count 4294967295"},
        {"count too high by one", Resealed(withU32(12, 5)), "cut short"},
        {"count too low by one", Resealed(withU32(12, 3)), "unexpected bytes"},
        {"key length beyond file", Resealed(withU32(firstRecord + 1, 0xfffffff0u)), "key length beyond"},
        {"value length beyond file", Resealed(withU32(good.find("Estação") - 4, 0x7fffffffu)),
         "value length beyond"},
        {"unknown record type", Resealed(unknownType), "unknown type 9"},
        {"repeated key", Resealed(duplicate), "repeats a key"},
    };
}

TEST(PreferenceDamage, DamagedFileIsReportedMovedAsideIntactAndReplacedBySave) {
    for (const auto& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const auto file = dir / "prefs.dat";
        TempFolder::WriteBytes(file, c.bytes);
        {
            LogCapture log;
            PreferenceStore store(file);
            auto errors = log.Lines(LogLevel::Error);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("'" + file.string() + "'"), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
            EXPECT_EQ(store.KeyCount(), 0u);
            EXPECT_FALSE(std::filesystem::exists(file));
            auto aside = TempFolder::Names(dir.Path(), "prefs.dat.damaged-");
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(TempFolder::ReadBytes(dir / aside[0]), c.bytes);
            EXPECT_NE(errors[0].find(aside[0]), std::string::npos) << errors[0];

            store.SetInt("after", 1);
            EXPECT_TRUE(store.Save());
        }
        LogCapture log;
        PreferenceStore reopened(file);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(reopened.GetInt("after"), 1);
        EXPECT_EQ(TempFolder::Names(dir.Path(), "prefs.dat.damaged-").size(), 1u);
    }
}

std::string UtcStamp(std::time_t t) {
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

TEST(PreferenceDamage, AsideCopiesNeverOverwriteEachOther) {
    TempFolder dir;
    const auto file = dir / "prefs.dat";
    // Decoys under the names the next few seconds would produce force the numbered form.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> decoys;
    for (int s = 0; s < 3; ++s) {
        decoys.push_back("prefs.dat.damaged-" + UtcStamp(now + s));
        TempFolder::WriteBytes(dir / decoys.back(), "decoy " + std::to_string(s));
    }
    TempFolder::WriteBytes(file, "first damage");
    { PreferenceStore store(file); }
    TempFolder::WriteBytes(file, "second damage");
    { PreferenceStore store(file); }

    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(TempFolder::ReadBytes(dir / decoys[s]), "decoy " + std::to_string(s));
    std::vector<std::string> contents;
    for (auto& name : TempFolder::Names(dir.Path(), "prefs.dat.damaged-")) {
        std::string bytes = TempFolder::ReadBytes(dir / name);
        if (bytes.rfind("decoy", 0) == 0) continue;
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(prefs\.dat\.damaged-\d{8}T\d{6}Z-\d+)"))) << name;
        contents.push_back(bytes);
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST(PreferenceDamage, OversizedFileIsMovedAsideWithoutBeingRead) {
    TempFolder dir;
    const auto file = dir / "prefs.dat";
    const auto size = PreferenceCodec::MAX_FILE_BYTES + 1;
    TempFolder::WriteBytes(file, "");
    std::filesystem::resize_file(file, size);  // sparse: costs nothing to make
    LogCapture log;
    PreferenceStore store(file);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Lines(LogLevel::Error)[0].find("larger than"), std::string::npos);
    auto aside = TempFolder::Names(dir.Path(), "prefs.dat.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(dir / aside[0]), size);
}

TEST(PreferenceDamage, AFileAtTheSizeLimitLoadsAndOneByteMoreIsKeptAside) {
    // One string record sized so the whole file is exactly the limit; the other file is the same
    // with one more byte of value, still a well-formed file, so only the size rule can refuse it.
    const std::size_t overhead =
        PreferenceCodec::HEADER_BYTES + 1 + 4 + 1 + 4 + PreferenceCodec::TRAILER_BYTES;
    const std::size_t valueLength = PreferenceCodec::MAX_FILE_BYTES - overhead;
    std::string atLimit, error;
    ASSERT_TRUE(PreferenceCodec::Encode({{"k", std::string(valueLength, 'v')}}, atLimit, error)) << error;
    ASSERT_EQ(atLimit.size(), PreferenceCodec::MAX_FILE_BYTES);
    std::string overLimit = atLimit;
    overLimit.insert(overLimit.size() - PreferenceCodec::TRAILER_BYTES, "v");
    PutU32(overLimit, PreferenceCodec::HEADER_BYTES + 1 + 4 + 1, static_cast<std::uint32_t>(valueLength + 1));
    const std::size_t body =
        overLimit.size() - PreferenceCodec::HEADER_BYTES - PreferenceCodec::TRAILER_BYTES;
    PutU32(overLimit, 16, static_cast<std::uint32_t>(body));  // the header's record bytes, a u64
    PutU32(overLimit, 20, static_cast<std::uint32_t>(std::uint64_t{body} >> 32));
    overLimit = Resealed(std::move(overLimit));
    PreferenceMap decoded;
    ASSERT_TRUE(PreferenceCodec::Decode(overLimit, decoded, error)) << error;

    TempFolder dir;
    struct Case {
        const std::string* bytes;
        bool loads;
    };
    for (Case c : {Case{&atLimit, true}, Case{&overLimit, false}}) {
        const auto file = dir / "prefs.dat";
        TempFolder::WriteBytes(file, *c.bytes);
        LogCapture log;
        PreferenceStore store(file);
        const auto aside = TempFolder::Names(dir.Path(), "prefs.dat.damaged-");
        if (c.loads) {
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
            EXPECT_EQ(store.GetString("k").size(), valueLength);
            EXPECT_TRUE(aside.empty());
        } else {
            ASSERT_EQ(log.Count(LogLevel::Error), 1u);
            EXPECT_NE(log.Lines(LogLevel::Error)[0].find("larger than"), std::string::npos);
            EXPECT_FALSE(store.HasKey("k"));
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(std::filesystem::file_size(dir / aside[0]), c.bytes->size());
        }
    }
}

TEST(PreferenceDamage, DamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
    TempFolder dir;
    // Long enough that the aside name passes the file-name limit while the temporary's still fits.
    const auto file = dir / (std::string(231, 'p') + ".dat");
    TempFolder::WriteBytes(file, "damaged bytes");
    LogCapture log;
    PreferenceStore store(file);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Lines(LogLevel::Error)[0].find("could not be moved aside"), std::string::npos);
    EXPECT_EQ(store.KeyCount(), 0u);

    log.Clear();
    store.SetInt("progress", 4);
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Lines(LogLevel::Error)[0].find(file.string()), std::string::npos);
    EXPECT_EQ(TempFolder::ReadBytes(file), "damaged bytes");
    EXPECT_EQ(TempFolder::Names(dir.Path()).size(), 1u);
    EXPECT_TRUE(store.Dirty());
}

TEST(PreferenceDamage, UnreadablePathIsKeptUntilASaveMovesItAside) {
    TempFolder dir;
    const auto file = dir / "prefs.dat";
    // A folder where the file should be cannot be read even by root.
    std::filesystem::create_directory(file);
    TempFolder::WriteBytes(file / "inside", "keep me");
    {
        LogCapture log;
        PreferenceStore store(file);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Lines(LogLevel::Error)[0].find("'" + file.string() + "' cannot be read"),
                  std::string::npos);
        EXPECT_EQ(store.KeyCount(), 0u);
        EXPECT_TRUE(store.Save());  // nothing changed: nothing written, nothing moved
        EXPECT_TRUE(std::filesystem::is_directory(file));

        store.SetInt("fuel", 2);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    auto aside = TempFolder::Names(dir.Path(), "prefs.dat.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempFolder::ReadBytes(dir / aside[0] / "inside"), "keep me");
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("fuel"), 2);
}

TEST(PreferenceDamage, FileWithoutReadPermissionIsKeptUntilASaveMovesItAside) {
    // Root reads and writes regardless of permissions: the body runs as an unprivileged user.
    test::RunUnprivileged([] {
        TempFolder dir;
        const auto file = dir / "prefs.dat";
        TempFolder::WriteBytes(file, "private");
        std::filesystem::permissions(file, std::filesystem::perms::none);
        LogCapture log;
        PreferenceStore store(file);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Lines(LogLevel::Error)[0].find("Permission denied"), std::string::npos);

        // A read-only folder: the file cannot be moved aside, so the save is refused.
        std::filesystem::permissions(dir.Path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        store.SetInt("fuel", 2);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.Count(LogLevel::Error), 2u);

        std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
        EXPECT_TRUE(store.Save());
        auto aside = TempFolder::Names(dir.Path(), "prefs.dat.unreadable-");
        ASSERT_EQ(aside.size(), 1u);
        std::filesystem::permissions(dir / aside[0], std::filesystem::perms::owner_read);
        EXPECT_EQ(TempFolder::ReadBytes(dir / aside[0]), "private");
    });
}

}  // namespace
}  // namespace engine
