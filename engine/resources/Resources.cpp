#include "engine/resources/Resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::map<std::string, ObjectTemplate, std::less<>>& Templates() {
    static std::map<std::string, ObjectTemplate, std::less<>> templates;
    return templates;
}

std::optional<std::filesystem::path>& RootOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}

bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

void Resources::RegisterTemplate(std::string path, std::function<GameObject*()> build) {
    ObjectTemplate t{path, std::move(build)};
    Templates()[std::move(path)] = std::move(t);
}

bool Resources::HasTemplate(std::string_view path) { return Templates().find(path) != Templates().end(); }

const ObjectTemplate* Resources::LoadTemplate(std::string_view path) {
    auto it = Templates().find(path);
    return it == Templates().end() ? nullptr : &it->second;
}

std::filesystem::path Resources::Root() {
    if (RootOverride()) return *RootOverride();
    if (const char* env = std::getenv("RINGLINE_RESOURCES"); env && *env) return env;
#ifdef RINGLINE_RESOURCES_DIR
    return RINGLINE_RESOURCES_DIR;
#else
    return "resources";
#endif
}

void Resources::SetRoot(std::filesystem::path root) { RootOverride() = std::move(root); }

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path) {
    if (!SafeRelative(path)) {
        Log::Error("Resource path refused: '" + std::string(path) + "'");
        return std::nullopt;
    }
    const std::filesystem::path base = Root() / std::string(path);
    for (const char* ext : {".txt", ".bytes", ".json", ""}) {
        std::filesystem::path candidate = base;
        candidate += ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("Resource could not be read: " + file->string());
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("Resource could not be read: " + file->string());
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Resources::UnloadUnused() {
    int dropped = 0;
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.use_count() == 1) {
            it = cache.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

Event<>& Resources::garbageCollected() {
    static Event<> event;
    return event;
}

void Resources::CollectGarbage() {
    ++gcCount;
    garbageCollected().Raise();
}

std::map<std::type_index, Resources::Loader>& Resources::Loaders() {
    static std::map<std::type_index, Loader> loaders;
    return loaders;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Resources::Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    return cache;
}

void Resources::ClearForTests() {
    Cache().clear();
    RootOverride().reset();
    gcCount = 0;
}

}  // namespace engine
