// The ringline program: registers the scenes, opens the preferences, runs the frame loop until the
// frame or time limit, a quit request, or the window closing.
#pragma once

#include <string>

#include "app/ringline/AppOptions.h"

namespace ringline {

class App {
public:
    explicit App(AppOptions options) : options(std::move(options)) {}
    // Returns the process exit code.
    int Run();

private:
    AppOptions options;
};

}  // namespace ringline
