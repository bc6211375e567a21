/*
 * Two chained timers of 0.25 seconds lead from Start to SaveScreen, which asks FilePath for a name
 * built from the list entry at `pos` and saves the screen there. An empty path signals a missing
 * entry and stops the save.
 */
#include "game/cameras/TakeScreenShot.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/ScreenCapture.h"

namespace ringline {

using namespace engine;

void TakeScreenShot::Start() { Invoke("TakeOneScreenShot", 0.25f); }

void TakeScreenShot::TakeOneScreenShot() { Invoke("SaveScreen", 0.25f); }

std::filesystem::path TakeScreenShot::FilePath() const {
    if (pos < 0 || pos >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(pos)]) return {};
    std::string safe = list[static_cast<std::size_t>(pos)]->name;
    for (char& c : safe) {
        // An entry named "Old Engine/2" gives "ScreenshotOld_Engine_2.png"; without the
        // replacement the slash would be read as a folder.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) c = '_';
    }
    return Application::persistentDataPath() / ("Screenshot" + safe + ".png");
}

void TakeScreenShot::SaveScreen() {
    const std::filesystem::path path = FilePath();
    if (path.empty()) {
        Log::Error("TakeScreenShot on '" + name() + "': no list entry " + std::to_string(pos));
        return;
    }
    std::error_code ec;
    // The error_code overload reports a failure without throwing a filesystem_error, so the save
    // is still tried.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ScreenCapture::Save(path.string())) Log::Info("Screenshot written to " + path.string());
}

}  // namespace ringline
