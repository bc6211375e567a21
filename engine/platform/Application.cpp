#include "engine/platform/Application.h"

#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {
std::filesystem::path& DataPathOverride() {
    static std::filesystem::path path;
    return path;
}
}  // namespace

#ifdef NDEBUG
bool Application::isDebugBuild = false;
#else
bool Application::isDebugBuild = true;
#endif

std::filesystem::path Application::persistentDataPath() {
    if (!DataPathOverride().empty()) return DataPathOverride();
    return Prefs::DefaultPath().parent_path();
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    DataPathOverride() = std::move(path);
}

void Application::Quit() {
    quitFlag = true;
    if (World* world = World::TryCurrent()) world->Quit();
}

bool Application::OpenURL(std::string_view url) {
    return UrlOpener::Open(url);
}

}  // namespace engine
