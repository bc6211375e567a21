// The order of the calls that make a replace survive a power cut: the temporary is synced before it
// is renamed over the file, and the folder after. Watched through the system-call seam.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/prefs/DurableFile.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using test::TempFolder;

// What each call touched, by name relative to the test folder ("." for the folder itself).
std::vector<std::string> calls;
std::string root;
int failFsyncAt = -1;  // the index in `calls` of an fsync that fails with EIO
int failRenames = 0;

std::string Relative(const std::string& path) {
    if (path == root) return ".";
    if (path.rfind(root + "/", 0) == 0) {
        std::string name = path.substr(root.size() + 1);
        // Temporaries carry the process id and a counter; the prefix is what tells them apart.
        const auto tmp = name.find(".tmp.");
        return tmp == std::string::npos ? name : name.substr(0, tmp + 4);
    }
    return path;
}

int RecordingFsync(int fd) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    calls.push_back("fsync " + Relative(n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?"));
    if (static_cast<int>(calls.size()) - 1 == failFsyncAt) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

int RecordingRename(const char* from, const char* to) {
    calls.push_back("rename " + Relative(from) + " " + Relative(to));
    if (failRenames > 0) {
        --failRenames;
        errno = EXDEV;
        return -1;
    }
    return ::rename(from, to);
}

class DurableFileSyncTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = DurableFile::Calls();
        DurableFile::Calls() = {RecordingFsync, RecordingRename};
        root = std::filesystem::canonical(dir.Path()).string();
        calls.clear();
        failFsyncAt = -1;
        failRenames = 0;
        TempFolder::WriteBytes(file, "old");
    }
    void TearDown() override { DurableFile::Calls() = saved; }

    TempFolder dir;
    std::filesystem::path file = dir / "prefs.dat";
    DurableFile::SystemCalls saved{};
};

TEST_F(DurableFileSyncTest, TheTemporaryIsSyncedBeforeTheRenameAndTheFolderAfter) {
    std::string error;
    ASSERT_TRUE(DurableFile::Replace(file, "new", true, error)) << error;
    EXPECT_EQ(calls,
              (std::vector<std::string>{"fsync prefs.dat.tmp", "rename prefs.dat.tmp prefs.dat", "fsync ."}));
    EXPECT_EQ(TempFolder::ReadBytes(file), "new");

    calls.clear();
    ASSERT_TRUE(DurableFile::Replace(file, "newer", false, error)) << error;
    EXPECT_EQ(calls, (std::vector<std::string>{"rename prefs.dat.tmp prefs.dat"}));
    EXPECT_EQ(TempFolder::ReadBytes(file), "newer");
}

TEST_F(DurableFileSyncTest, AFailedCallStopsTheReplaceWhereItStands) {
    struct Case {
        const char* what;
        int failFsyncAt, failRenames;
        std::vector<std::string> calls;
        const char* content;  // of the file afterwards
        const char* error;    // part of the reason
    };
    const Case cases[] = {
        // Never renamed: the old contents stay and the temporary goes.
        {"temporary sync", 0, 0, {"fsync prefs.dat.tmp"}, "old", "syncing the temporary file failed"},
        {"rename", -1, 1, {"fsync prefs.dat.tmp", "rename prefs.dat.tmp prefs.dat"}, "old", "renaming"},
        // Renamed already: the new contents are in place, but the save is not durable and says so.
        {"folder sync",
         2,
         0,
         {"fsync prefs.dat.tmp", "rename prefs.dat.tmp prefs.dat", "fsync ."},
         "new",
         "syncing the folder failed"},
    };
    for (const Case& c : cases) {
        TempFolder::WriteBytes(file, "old");
        calls.clear();
        failFsyncAt = c.failFsyncAt;
        failRenames = c.failRenames;
        std::string error;
        EXPECT_FALSE(DurableFile::Replace(file, "new", true, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(TempFolder::ReadBytes(file), c.content) << c.what;
        EXPECT_TRUE(TempFolder::Names(dir.Path(), "prefs.dat.tmp.").empty()) << c.what;
    }
}

}  // namespace
}  // namespace engine
