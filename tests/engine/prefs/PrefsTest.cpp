#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using test::TempFolder;

// Sets or unsets an environment variable for one scope.
class EnvOverride {
  public:
    EnvOverride(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) saved = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (saved) {
            ::setenv(name, saved->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

  private:
    const char* name;
    std::optional<std::string> saved;
};

class PrefsTest : public ::testing::Test {
  protected:
    void TearDown() override { Prefs::Close(); }
};

TEST_F(PrefsTest, DefaultPathFollowsTheDataHomeRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    } cases[] = {
        {"/data/xdg", "/home/player", "/data/xdg/ringline/prefs.dat"},
        {nullptr, "/home/player", "/home/player/.local/share/ringline/prefs.dat"},
        {"", "/home/player", "/home/player/.local/share/ringline/prefs.dat"},
        {"relative/dir", "/home/player", "/home/player/.local/share/ringline/prefs.dat"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(Prefs::DefaultPath(), c.expected);
    }
}

TEST_F(PrefsTest, FirstUseOpensTheDefaultPathAndCreatesItsFolder) {
    TempFolder dir;
    EnvOverride xdg("XDG_DATA_HOME", dir.Path().c_str());
    Prefs::Close();
    EXPECT_EQ(Prefs::Store().Path(), dir / "ringline" / "prefs.dat");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "ringline"));
}

TEST_F(PrefsTest, FacadeForwardsToTheOpenStoreAndPersists) {
    TempFolder dir;
    Prefs::Open(dir / "one" / "prefs.dat");
    Prefs::SetInt("fuel", 4);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("consist", "LS08");
    EXPECT_TRUE(Prefs::HasKey("fuel"));
    EXPECT_EQ(Prefs::GetInt("fuel"), 4);
    EXPECT_EQ(Prefs::GetFloat("fuel", 1.f), 1.f);
    EXPECT_EQ(Prefs::GetString("missing", "none"), "none");
    Prefs::DeleteKey("volume");
    ASSERT_TRUE(Prefs::Save());

    // Opening another file replaces the store; the first one's saved state is untouched.
    Prefs::Open(dir / "two" / "prefs.dat");
    EXPECT_FALSE(Prefs::HasKey("fuel"));
    EXPECT_EQ(Prefs::Store().Path(), dir / "two" / "prefs.dat");

    Prefs::Close();
    Prefs::Open(dir / "one" / "prefs.dat");
    EXPECT_EQ(Prefs::GetInt("fuel"), 4);
    EXPECT_FALSE(Prefs::HasKey("volume"));
    EXPECT_EQ(Prefs::GetString("consist"), "LS08");
    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(dir / "one" / "prefs.dat");
    EXPECT_FALSE(Prefs::HasKey("fuel"));
}

}  // namespace
}  // namespace engine
