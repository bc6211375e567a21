#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using test::TempFolder;

struct Entry {
    std::string key;
    PreferenceValue value;
};

std::vector<Entry> AwkwardEntries() {
    using namespace std::string_literals;
    return {
        {"", "empty key"s},
        {"empty value", ""s},
        {"line\nbreaks\r\n", "first\nsecond\r\nthird\n"s},
        {"nul\0key"s, "\0\0value\0with nuls\0"s},
        {"Estação ☃ 🚂", "Ação — 日本語 ✓"s},
        {"long value", std::string(100000, 'x') + "end"},
        {std::string(10000, 'k'), "long key"s},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int zero", 0},
        {"int minus one", -1},
        {"float max", 3.4028235e38f},
        {"float lowest", -3.4028235e38f},
        {"float minus zero", -0.0f},
        {"float plus zero", 0.0f},
        {"float quiet nan", std::numeric_limits<float>::quiet_NaN()},
        {"float signalling nan", std::bit_cast<float>(std::uint32_t{0x7f800001})},
        {"float nan payload", std::bit_cast<float>(std::uint32_t{0xffc12345})},
        {"float inf", std::numeric_limits<float>::infinity()},
        {"float minus inf", -std::numeric_limits<float>::infinity()},
        {"float denormal", std::numeric_limits<float>::denorm_min()},
        {"float tenth", 0.1f},
    };
}

void Set(PreferenceStore& store, const Entry& e) {
    if (auto* i = std::get_if<std::int32_t>(&e.value)) store.SetInt(e.key, *i);
    if (auto* f = std::get_if<float>(&e.value)) store.SetFloat(e.key, *f);
    if (auto* s = std::get_if<std::string>(&e.value)) store.SetString(e.key, *s);
}

TEST(PreferenceStore, AwkwardKeysAndValuesRoundTripExactly) {
    TempFolder dir;
    const auto entries = AwkwardEntries();
    {
        PreferenceStore store(dir / "prefs.dat");
        for (auto& e : entries) Set(store, e);
        ASSERT_TRUE(store.Save());
    }
    LogCapture log;
    PreferenceStore loaded(dir / "prefs.dat");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(loaded.KeyCount(), entries.size());
    for (auto& e : entries) {
        SCOPED_TRACE(e.key.substr(0, 40));
        ASSERT_TRUE(loaded.HasKey(e.key));
        if (auto* i = std::get_if<std::int32_t>(&e.value)) {
            EXPECT_EQ(loaded.GetInt(e.key, 12345), *i);
        }
        if (auto* f = std::get_if<float>(&e.value)) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded.GetFloat(e.key, 1.5f)),
                      std::bit_cast<std::uint32_t>(*f));
        }
        if (auto* s = std::get_if<std::string>(&e.value)) {
            EXPECT_EQ(loaded.GetString(e.key, "default"), *s);
        }
    }
}

TEST(PreferenceStore, KeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
    TempFolder dir;
    PreferenceStore store(dir / "prefs.dat");
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetInt("missing", 7), 7);

    store.SetInt("k", 5);
    EXPECT_EQ(store.GetInt("k"), 5);
    EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("k", "d"), "d");

    store.SetFloat("k", 1.25f);
    EXPECT_EQ(store.GetInt("k", -3), -3);
    EXPECT_EQ(store.GetFloat("k"), 1.25f);

    store.SetString("k", "text");
    EXPECT_EQ(store.GetInt("k", 9), 9);
    EXPECT_EQ(store.GetFloat("k", 9.f), 9.f);
    EXPECT_EQ(store.GetString("k"), "text");
    EXPECT_EQ(store.KeyCount(), 1u);

    // The last type set is what the file keeps.
    ASSERT_TRUE(store.Save());
    PreferenceStore loaded(dir / "prefs.dat");
    EXPECT_EQ(loaded.GetString("k"), "text");
    EXPECT_EQ(loaded.GetInt("k", 4), 4);
}

TEST(PreferenceStore, DirtyTracksRealChangesOnly) {
    TempFolder dir;
    PreferenceStore store(dir / "prefs.dat");
    EXPECT_FALSE(store.Dirty());
    store.DeleteKey("nothing");
    store.DeleteAll();
    EXPECT_FALSE(store.Dirty());

    store.SetFloat("f", 0.0f);
    EXPECT_TRUE(store.Dirty());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.Dirty());

    store.SetFloat("f", 0.0f);
    EXPECT_FALSE(store.Dirty());
    store.SetFloat("f", -0.0f);  // same number, different bits: the file must follow
    EXPECT_TRUE(store.Dirty());
    ASSERT_TRUE(store.Save());
    store.SetInt("f", 0);  // same bits, different type
    EXPECT_TRUE(store.Dirty());
    ASSERT_TRUE(store.Save());
    store.DeleteKey("f");
    EXPECT_TRUE(store.Dirty());
}

TEST(PreferenceStore, DeletedKeysStayDeletedAfterSave) {
    TempFolder dir;
    {
        PreferenceStore store(dir / "prefs.dat");
        store.SetInt("fuel", 3);
        store.SetString("selected", "consist 4");
        store.SetFloat("volume", 0.5f);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("fuel");
        EXPECT_FALSE(store.HasKey("fuel"));
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store(dir / "prefs.dat");
        EXPECT_FALSE(store.HasKey("fuel"));
        EXPECT_EQ(store.GetString("selected"), "consist 4");
        EXPECT_EQ(store.GetFloat("volume"), 0.5f);
        store.DeleteAll();
        EXPECT_EQ(store.KeyCount(), 0u);
        ASSERT_TRUE(store.Save());
    }
    LogCapture log;
    PreferenceStore store(dir / "prefs.dat");
    EXPECT_EQ(store.KeyCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.dat"));
}

TEST(PreferenceStore, MissingFileStartsEmptyWithoutErrorAndCreatesItsFolder) {
    TempFolder dir;
    LogCapture log;
    PreferenceStore store(dir / "a" / "b" / "prefs.dat");
    EXPECT_EQ(store.KeyCount(), 0u);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    EXPECT_EQ(store.Path(), dir / "a" / "b" / "prefs.dat");
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(TempFolder::Names(dir / "a" / "b"), std::vector<std::string>{"prefs.dat"});
}

TEST(PreferenceStore, SaveWithSyncOffWritesTheSameFile) {
    TempFolder dir;
    PreferenceStore synced(dir / "synced.dat");
    PreferenceStore unsynced(dir / "unsynced.dat");
    unsynced.SetSyncEnabled(false);
    for (auto& e : AwkwardEntries()) {
        Set(synced, e);
        Set(unsynced, e);
    }
    ASSERT_TRUE(synced.Save());
    ASSERT_TRUE(unsynced.Save());
    EXPECT_EQ(TempFolder::ReadBytes(dir / "synced.dat"), TempFolder::ReadBytes(dir / "unsynced.dat"));
}

}  // namespace
}  // namespace engine
