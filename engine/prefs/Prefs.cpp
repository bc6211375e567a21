#include "engine/prefs/Prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {
namespace {

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

// Relative values are ignored, as the XDG base-directory rules ask.
const char* AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return home;
    std::vector<char> buf(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return ".";
}

}  // namespace

PreferenceStore& Prefs::Open(const std::filesystem::path& file) {
    // The old store goes first, so two stores never hold the same file at once.
    Current().reset();
    Current() = std::make_unique<PreferenceStore>(file);
    return *Current();
}

PreferenceStore& Prefs::Store() {
    if (!Current()) return Open(DefaultPath());
    return *Current();
}

void Prefs::Close() {
    Current().reset();
}

std::filesystem::path Prefs::DefaultPath() {
    if (const char* data = AbsoluteEnv("XDG_DATA_HOME"))
        return std::filesystem::path(data) / "ringline" / "prefs.dat";
    return HomeFolder() / ".local" / "share" / "ringline" / "prefs.dat";
}

}  // namespace engine
