// Opens a URL with the system's opener (xdg-open) started directly, never through a shell: the URL
// is one argument. Without a display it only logs and records. Application::OpenURL calls it.
// Finished openers are collected at the end of every frame of the current world.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
  public:
    enum class Mode { Auto, Launch, RecordOnly };  // Auto launches when a display is available
    enum class Outcome { Launched, Recorded, Refused, Failed };
    struct Request {
        std::string url;
        Outcome outcome = Outcome::Refused;
        int pid = -1;         // the opener's process while launched
        int exitStatus = -1;  // once it has finished
        std::string detail;   // why it was refused or failed
    };

    static constexpr std::size_t MAX_URL_LENGTH = 32768;
    // A long run opens links again and again; only the latest requests are kept.
    static constexpr std::size_t MAX_KEPT_REQUESTS = 64;

    // True when the URL was handed to the opener or recorded; refused and failed requests log an error.
    static bool Open(std::string_view url);

    static void SetMode(Mode mode);
    static Mode mode();
    // Program name (looked up in PATH) or path; "xdg-open" by default.
    static void SetProgram(std::string program);
    static const std::string& program();

    // The latest MAX_KEPT_REQUESTS requests since the last ClearRequests, oldest first.
    static const std::vector<Request>& Requests();
    static void ClearRequests();

    // Collects finished openers without blocking; an opener that failed is logged as a warning.
    static void ReapFinished();
    // Waits until every launched opener has finished or the time is up; true when all finished.
    static bool WaitForLaunched(double timeoutSeconds);

    // A scheme ("https:", "mailto:", "market:") followed by text, no control characters.
    static bool IsAcceptableUrl(std::string_view url, std::string* reason = nullptr);
    static bool DisplayAvailable();
};

}  // namespace engine
