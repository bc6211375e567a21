// The running application as game code sees it: platform, build kind, frame-rate target, product
// identity, data folder, quit and open-URL. The device profile and the app's start-up write it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/RuntimePlatform.h"

namespace engine {

class Application {
  public:
    static inline RuntimePlatform platform = HostPlatform();
    // Development build: ad clients serve test adverts, tools keep backups. Defaults to !NDEBUG.
    static bool isDebugBuild;
    // Frames per second the app's loop aims for; -1 leaves it to the platform (vsync on desktop).
    static inline int targetFrameRate = -1;
    static inline std::string productName = "Ringline";
    static inline std::string companyName = "Ringline";
    static inline std::string identifier = "org.ringline.app";
    static inline std::string version = "0.1.0";

    static bool isMobilePlatform() { return IsMobilePlatform(platform); }

    // Where the game keeps its own files: the preference store's folder unless overridden.
    static std::filesystem::path persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);

    // Asks the current World to stop after this frame (OnApplicationQuit runs).
    static void Quit();
    static bool quitRequested() { return quitFlag; }
    static void ClearQuitRequest() { quitFlag = false; }

    // Hands the URL to the system's opener as one argument; see UrlOpener.
    static bool OpenURL(std::string_view url);

  private:
    static inline bool quitFlag = false;
};

}  // namespace engine
