#include "app/ringline/AppOptions.h"

#include <charconv>
#include <cmath>

#include "engine/platform/DeviceProfile.h"

namespace ringline {

namespace {
bool ParseLong(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
}  // namespace

std::string AppOptions::Usage() {
    return "Usage: ringline [options]\n"
           "  --headless               no window, null renderer and audio\n"
           "  --offscreen              render without a display (EGL), for screenshots\n"
           "  --frames N               stop after N frames\n"
           "  --seconds S              stop after S seconds\n"
           "  --fixed-frame-time DT    every frame lasts DT seconds (deterministic runs)\n"
           "  --prefs PATH             preference file (default: the user's data folder)\n"
           "  --device phone|tablet|desktop|web   device profile to report\n"
           "  --screen WxH@DPI         screen size and density of the device profile\n"
           "  --scene NAME             scene to start with\n"
           "  --screenshot PATH        write a PNG of the last frame\n"
           "  --tour DIR               photograph the world from places along the line into DIR and exit\n"
           "  --autopilot              drive the mission on display; with --headless exit when it ends\n"
           "                           (0 completed, 1 derailed or failed)\n"
           "  --consist NAME           select that locomotive entry in the menu (LS08, BULET_TRAIN, ...)\n"
           "  --print-prefs            print the preference file's keys and values, sorted, and exit\n"
           "  --help                   this text\n";
}

AppOptions::Result AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions o;
    auto fail = [](std::string message) { return Result{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string flag = a, inlineValue;
        bool hasInline = false;
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            flag = a.substr(0, eq);
            inlineValue = a.substr(eq + 1);
            hasInline = true;
        }
        auto value = [&](std::string& out) -> bool {
            if (hasInline) {
                out = inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto noValue = [&]() { return !hasInline; };
        std::string v;
        if (flag == "--headless" && noValue()) {
            o.headless = true;
        } else if (flag == "--offscreen" && noValue()) {
            o.offscreen = true;
        } else if ((flag == "--help" || flag == "-h") && noValue()) {
            o.help = true;
        } else if (flag == "--frames") {
            long n = 0;
            if (!value(v) || !ParseLong(v, n) || n < 0)
                return fail("ringline: --frames needs a whole number of frames (0 or more), got '" + v + "'");
            o.frames = n;
        } else if (flag == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseDouble(v, s) || s < 0)
                return fail("ringline: --seconds needs a number of seconds (0 or more), got '" + v + "'");
            o.seconds = s;
        } else if (flag == "--fixed-frame-time") {
            double s = 0;
            if (!value(v) || !ParseDouble(v, s) || s <= 0 || s > 1)
                return fail("ringline: --fixed-frame-time needs seconds above 0 and at most 1, got '" + v + "'");
            o.fixedFrameTime = s;
        } else if (flag == "--prefs") {
            if (!value(v) || v.empty()) return fail("ringline: --prefs needs a file path");
            o.prefsPath = v;
        } else if (flag == "--device") {
            if (!value(v) || (v != "phone" && v != "tablet" && v != "desktop" && v != "web"))
                return fail("ringline: --device must be phone, tablet, desktop or web, got '" + v + "'");
            o.device = v;
        } else if (flag == "--screen") {
            std::string why;
            if (!value(v) || !engine::DeviceProfile::ParseScreen(v, &why))
                return fail("ringline: --screen must look like 1920x1080@440" + (why.empty() ? "" : " (" + why + ")"));
            o.screen = v;
        } else if (flag == "--scene") {
            if (!value(v) || v.empty()) return fail("ringline: --scene needs a scene name");
            o.scene = v;
        } else if (flag == "--screenshot") {
            if (!value(v) || v.empty()) return fail("ringline: --screenshot needs a file path");
            o.screenshot = v;
        } else if (flag == "--tour") {
            if (!value(v) || v.empty()) return fail("ringline: --tour needs a folder");
            o.tour = v;
        } else if (flag == "--autopilot" && noValue()) {
            o.autopilot = true;
        } else if (flag == "--print-prefs" && noValue()) {
            o.printPrefs = true;
        } else if (flag == "--consist") {
            if (!value(v) || v.empty()) return fail("ringline: --consist needs a locomotive entry name such as LS08");
            o.consist = v;
        } else {
            return fail("ringline: unknown option '" + a + "' (try --help)");
        }
    }
    return Result{o, ""};
}

}  // namespace ringline
