// Command line of the ringline executable. Parse refuses unknown flags and bad values with a
// one-line message so scripts get exit code 2 and a reason.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ringline {

struct AppOptions {
    bool headless = false;
    bool offscreen = false;
    bool help = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<double> fixedFrameTime;
    std::optional<std::string> prefsPath;
    std::string device = "desktop";
    std::optional<std::string> screen;  // WxH@DPI
    std::optional<std::string> scene;
    std::optional<std::string> screenshot;
    std::optional<std::string> tour;  // folder for the world tour's pictures
    bool autopilot = false;
    std::optional<std::string> consist;  // locomotive entry the menu selects (LS08)
    bool printPrefs = false;

    struct Result;
    static Result Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

struct AppOptions::Result {
    std::optional<AppOptions> options;
    std::string error;  // one line, set when options is empty
};

}  // namespace ringline
