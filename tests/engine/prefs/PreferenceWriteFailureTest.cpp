#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

namespace engine {
namespace {

using test::TempFolder;

// The one error a failed save must log: it names the file and carries the system's reason.
void ExpectOneSaveError(const LogCapture& log, const std::filesystem::path& file, const std::string& reason) {
    auto errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'" + file.string() + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];
}

TEST(PreferenceWriteFailure, FolderThatIsAFileFailsTheSave) {
    TempFolder dir;
    TempFolder::WriteBytes(dir / "plain", "not a folder");
    const auto file = dir / "plain" / "prefs.dat";
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    store.SetInt("fuel", 1);
    EXPECT_FALSE(store.Save());
    ExpectOneSaveError(log, file, "Not a directory");
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(TempFolder::ReadBytes(dir / "plain"), "not a folder");
}

TEST(PreferenceWriteFailure, RemovedFolderFailsTheSave) {
    TempFolder dir;
    const auto file = dir / "data" / "prefs.dat";
    PreferenceStore store(file);
    store.SetInt("fuel", 1);
    ASSERT_TRUE(store.Save());
    std::filesystem::remove_all(dir / "data");
    LogCapture log;
    store.SetInt("fuel", 2);
    EXPECT_FALSE(store.Save());
    ExpectOneSaveError(log, file, "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

// Holds the process's file-size limit low, so every write past it fails as on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
    }

  private:
    rlimit saved{};
    sighandler_t oldHandler;
};

TEST(PreferenceWriteFailure, WriteThatRunsOutOfSpaceKeepsTheOldFile) {
    TempFolder dir;
    const auto file = dir / "prefs.dat";
    PreferenceStore store(file);
    store.SetString("small", "old state");
    ASSERT_TRUE(store.Save());
    const std::string before = TempFolder::ReadBytes(file);

    store.SetString("big", std::string(200000, 'b'));
    LogCapture log;
    {
        FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(store.Save());
    }
    ExpectOneSaveError(log, file, "File too large");
    EXPECT_EQ(TempFolder::ReadBytes(file), before);
    EXPECT_EQ(TempFolder::Names(dir.Path()), std::vector<std::string>{"prefs.dat"});
    EXPECT_TRUE(store.Dirty());

    // Once space is back the same changes go through.
    EXPECT_TRUE(store.Save());
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetString("big").size(), 200000u);
}

TEST(PreferenceWriteFailure, ReadOnlyFolderKeepsTheOldFile) {
    // Root writes regardless of permissions: the body runs as an unprivileged user.
    test::RunUnprivileged([] {
        TempFolder dir;
        const auto file = dir / "prefs.dat";
        PreferenceStore store(file);
        store.SetInt("fuel", 1);
        ASSERT_TRUE(store.Save());
        const std::string before = TempFolder::ReadBytes(file);

        std::filesystem::permissions(dir.Path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        LogCapture log;
        store.SetInt("fuel", 2);
        EXPECT_FALSE(store.Save());
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
        ExpectOneSaveError(log, file, "Permission denied");
        EXPECT_EQ(TempFolder::ReadBytes(file), before);
        EXPECT_EQ(TempFolder::Names(dir.Path()), std::vector<std::string>{"prefs.dat"});
    });
}

}  // namespace
}  // namespace engine
