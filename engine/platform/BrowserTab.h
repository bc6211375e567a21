// Opens a URL in a new browser tab (the web build's URL opener). Browsers let a page open a tab only
// while it handles the player's tap or key, and the game acts on a tap a frame later: a blocked open
// is kept and happens at the next tap or key press.
#pragma once

#include <string>

namespace engine {

class BrowserTab {
public:
    // True when the tab opened or waits for the next tap; the page is never navigated away.
    static bool Open(const std::string& url, std::string& detail);
};

}  // namespace engine
