#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using test::TempFolder;

constexpr int KEYS = 50;

std::string Key(int i) {
    return "key " + std::to_string(i);
}

// Runs in the forked child: writes generation after generation until it is killed.
[[noreturn]] void WriteForever(const std::filesystem::path& file, bool sync) {
    PreferenceStore store(file);
    store.SetSyncEnabled(sync);
    for (std::int32_t generation = store.GetInt(Key(0)) + 1;; ++generation) {
        for (int i = 0; i < KEYS; ++i) store.SetInt(Key(i), generation);
        store.SetString("label", "generation " + std::to_string(generation));
        if (!store.Save()) ::_exit(3);
    }
}

TEST(PreferenceCrash, KilledWriterLeavesOneWholeGeneration) {
    TempFolder dir;
    const auto file = dir / "prefs.dat";
    std::mt19937 rng(20240611);
    std::int32_t lastGeneration = 0;
    int trialsWithFile = 0;
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteForever(file, trial % 2 == 0);

        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(500, 15000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself with status " << WEXITSTATUS(status);

        // One planted leftover of the dead writer, one of a live process (pid 1): only the first may go.
        const std::string prefix = DurableFile::TemporaryPrefix(file);
        TempFolder::WriteBytes(dir / (prefix + std::to_string(child) + ".999"), "partial");
        TempFolder::WriteBytes(dir / (prefix + "1.5"), "in flight");

        LogCapture log;
        PreferenceStore store(file);
        ASSERT_EQ(log.Count(LogLevel::Error), 0u);
        // Temporaries the killed writer left behind are cleared on open.
        EXPECT_EQ(TempFolder::Names(dir.Path(), prefix), std::vector<std::string>{prefix + "1.5"});
        std::filesystem::remove(dir / (prefix + "1.5"));
        if (store.KeyCount() == 0) continue;  // killed before its first save
        ++trialsWithFile;
        ASSERT_EQ(store.KeyCount(), static_cast<std::size_t>(KEYS + 1));
        const std::int32_t generation = store.GetInt(Key(0));
        EXPECT_GE(generation, lastGeneration);
        for (int i = 0; i < KEYS; ++i) ASSERT_EQ(store.GetInt(Key(i), -1), generation) << Key(i);
        EXPECT_EQ(store.GetString("label"), "generation " + std::to_string(generation));
        lastGeneration = generation;
    }
    EXPECT_GT(trialsWithFile, 30);
}

}  // namespace
}  // namespace engine
