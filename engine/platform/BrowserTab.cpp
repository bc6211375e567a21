#include "engine/platform/BrowserTab.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// 1: opened; 2: blocked, kept for the next gesture. noopener: the new page gets no handle on this one.
EM_JS(int, ringline_open_tab, (const char* url), {
    var target = UTF8ToString(url);
    var tab = window.open(target, "_blank", "noopener,noreferrer");
    if (tab) return 1;
    if (!Module.ringlinePendingUrl) {
        var retry = function() {
            var pending = Module.ringlinePendingUrl;
            Module.ringlinePendingUrl = null;
            if (pending) window.open(pending, "_blank", "noopener,noreferrer");
        };
        window.addEventListener("pointerup", retry, {once: true});
        window.addEventListener("keyup", retry, {once: true});
    }
    Module.ringlinePendingUrl = target;
    return 2;
});

namespace engine {

bool BrowserTab::Open(const std::string& url, std::string& detail) {
    detail = ringline_open_tab(url.c_str()) == 1 ? "opened in a new tab" : "opens in a new tab at the next tap";
    return true;
}

}  // namespace engine
#endif
