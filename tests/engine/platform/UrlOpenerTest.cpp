#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "PlatformStateGuard.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/UrlOpener.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// A stand-in opener: a script that writes its argument count and each argument (NUL-terminated)
// to a file, so the test sees exactly the argv it was started with.
class UrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ringline-url-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        opener = dir / "fake-opener";
        argvFile = dir / "argv.out";
        WriteScript(opener, "printf '%s\\n' \"$#\" > '" + argvFile.string() + ".tmp'\n" +
                                "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '" + argvFile.string() +
                                ".tmp'; done\n" + "mv '" + argvFile.string() + ".tmp' '" + argvFile.string() +
                                "'\n");
        UrlOpener::ClearRequests();
    }
    void TearDown() override {
        UrlOpener::WaitForLaunched(5.0);
        fs::remove_all(dir);
    }
    static void WriteScript(const fs::path& path, const std::string& body) {
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0755);
    }
    // The opener's argv after argv[0].
    std::vector<std::string> ReceivedArguments() {
        std::ifstream in(argvFile, std::ios::binary);
        std::string all(std::istreambuf_iterator<char>(in), {});
        const auto newline = all.find('\n');
        if (newline == std::string::npos) return {};
        const int count = std::stoi(all.substr(0, newline));
        std::vector<std::string> args;
        std::size_t pos = newline + 1;
        while (pos < all.size()) {
            const auto end = all.find('\0', pos);
            args.push_back(all.substr(pos, end - pos));
            pos = end + 1;
        }
        EXPECT_EQ(static_cast<std::size_t>(count), args.size());
        return args;
    }

    PlatformStateGuard guard;
    fs::path dir, opener, argvFile;
};

TEST_F(UrlOpenerTest, UrlArrivesAsOneArgumentThatNoShellParsed) {
    UrlOpener::SetMode(UrlOpener::Mode::Launch);
    UrlOpener::SetProgram(opener.string());
    const fs::path marker = dir / "pwned";
    const std::string url = "mailto:team@example.com?subject=[REVIEW] \"Ring\" 'line' ; touch " +
                            marker.string() + " $(touch " + marker.string() + ") `touch " + marker.string() +
                            "` & | > x %20 *";
    LogCapture log;
    ASSERT_TRUE(Application::OpenURL(url));
    ASSERT_TRUE(UrlOpener::WaitForLaunched(10.0));
    EXPECT_EQ(ReceivedArguments(), (std::vector<std::string>{url}));
    EXPECT_FALSE(fs::exists(marker));
    ASSERT_EQ(UrlOpener::Requests().size(), 1u);
    EXPECT_EQ(UrlOpener::Requests()[0].outcome, UrlOpener::Outcome::Launched);
    EXPECT_EQ(UrlOpener::Requests()[0].exitStatus, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OpenURL: " + url));
}

TEST_F(UrlOpenerTest, WithoutADisplayItOnlyLogsAndRecords) {
    UrlOpener::SetProgram(opener.string());
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    UrlOpener::SetMode(UrlOpener::Mode::Auto);
    LogCapture log;
    EXPECT_TRUE(UrlOpener::Open("https://example.com/a b"));
    UrlOpener::SetMode(UrlOpener::Mode::RecordOnly);
    ::setenv("DISPLAY", ":99", 1);
    EXPECT_TRUE(UrlOpener::Open("market://details?id=org.example"));
    if (display)
        ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
    if (wayland) ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);

    UrlOpener::WaitForLaunched(5.0);
    EXPECT_FALSE(fs::exists(argvFile));
    ASSERT_EQ(UrlOpener::Requests().size(), 2u);
    EXPECT_EQ(UrlOpener::Requests()[0].url, "https://example.com/a b");
    EXPECT_EQ(UrlOpener::Requests()[0].outcome, UrlOpener::Outcome::Recorded);
    EXPECT_EQ(UrlOpener::Requests()[1].outcome, UrlOpener::Outcome::Recorded);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OpenURL (recorded, not opened): https://example.com/a b"));
}

TEST_F(UrlOpenerTest, RefusesTextThatIsNoUrlAndStartsNothing) {
    UrlOpener::SetMode(UrlOpener::Mode::Launch);
    UrlOpener::SetProgram(opener.string());
    const std::string bad[] = {"",
                               "example.com",
                               "--version",
                               "-h",
                               ":nothing",
                               "1http://example.com",
                               "ht tp://example.com",
                               "https:",
                               "https://example.com/\nrm",
                               std::string("https://example.com/\0x", 22),
                               "https://example.com/\x7f",
                               "https://" + std::string(UrlOpener::MAX_URL_LENGTH, 'a')};
    LogCapture log;
    for (const auto& url : bad) EXPECT_FALSE(UrlOpener::Open(url)) << url;
    UrlOpener::WaitForLaunched(5.0);
    EXPECT_FALSE(fs::exists(argvFile));
    EXPECT_EQ(log.Count(LogLevel::Error), std::size(bad));
    for (const auto& r : UrlOpener::Requests()) EXPECT_EQ(r.outcome, UrlOpener::Outcome::Refused);
    // Control characters are escaped so the log line stays one line.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "OpenURL refused (control character in URL): https://example.com/\\nrm"));
}

TEST_F(UrlOpenerTest, AcceptsTheSchemesTheLinksUse) {
    for (const char* url :
         {"https://example.com/app?id=1", "mailto:a@b.c?subject=x%20y", "market://details?id=a.b",
          "itms-apps://itunes.example.com/app/id1", "x-custom+v1.2:rest"})
        EXPECT_TRUE(UrlOpener::IsAcceptableUrl(url)) << url;
}

TEST_F(UrlOpenerTest, MissingOpenerAndFailingOpenerAreReported) {
    UrlOpener::SetMode(UrlOpener::Mode::Launch);
    UrlOpener::SetProgram((dir / "no-such-opener").string());
    LogCapture log;
    EXPECT_FALSE(UrlOpener::Open("https://example.com"));
    ASSERT_EQ(UrlOpener::Requests().size(), 1u);
    EXPECT_EQ(UrlOpener::Requests()[0].outcome, UrlOpener::Outcome::Failed);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    const fs::path failing = dir / "failing-opener";
    WriteScript(failing, "exit 3\n");
    UrlOpener::SetProgram(failing.string());
    EXPECT_TRUE(UrlOpener::Open("https://example.com/b"));
    ASSERT_TRUE(UrlOpener::WaitForLaunched(10.0));
    EXPECT_EQ(UrlOpener::Requests().back().exitStatus, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "OpenURL: " + failing.string() +
                                                    " exited with status 3 for https://example.com/b"));
}

TEST_F(UrlOpenerTest, KeepsOnlyTheLatestRequests) {
    UrlOpener::SetMode(UrlOpener::Mode::RecordOnly);
    const std::size_t opened = 3 * UrlOpener::MAX_KEPT_REQUESTS + 5;
    for (std::size_t i = 0; i < opened; ++i)
        ASSERT_TRUE(UrlOpener::Open("https://example.com/" + std::to_string(i)));
    const auto& kept = UrlOpener::Requests();
    ASSERT_EQ(kept.size(), UrlOpener::MAX_KEPT_REQUESTS);
    EXPECT_EQ(kept.front().url,
              "https://example.com/" + std::to_string(opened - UrlOpener::MAX_KEPT_REQUESTS));
    EXPECT_EQ(kept.back().url, "https://example.com/" + std::to_string(opened - 1));
}

// Nothing else opens or waits here: the world's frames alone must collect the finished opener.
TEST_F(UrlOpenerTest, AFinishedOpenerIsCollectedByTheNextFrames) {
    World world;
    UrlOpener::SetMode(UrlOpener::Mode::Launch);
    UrlOpener::SetProgram(opener.string());
    ASSERT_TRUE(UrlOpener::Open("https://example.com/once"));
    const int pid = UrlOpener::Requests().at(0).pid;
    ASSERT_GT(pid, 0);
    for (int frame = 0; frame < 2000 && UrlOpener::Requests()[0].exitStatus < 0; ++frame) {
        world.Step(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(UrlOpener::Requests()[0].exitStatus, 0);
    EXPECT_EQ(UrlOpener::Requests()[0].pid, -1);
    // Collected, not a zombie: the process is gone from the table.
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(pid)));
}

}  // namespace
}  // namespace engine::test
