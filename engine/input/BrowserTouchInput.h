// The web build's touch screen: every finger on the page's canvas reaches the input layer as its
// own touch (and so the UI as its own pointer), instead of the first finger standing in for the
// mouse. Install once the window's canvas exists; native builds have nothing to install.
#pragma once

namespace engine {

class BrowserTouchInput {
public:
    static void Install();
};

}  // namespace engine
