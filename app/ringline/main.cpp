#include <cstdio>
#include <string>
#include <vector>

#include "app/ringline/App.h"
#include "app/ringline/AppOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = ringline::AppOptions::Parse(args);
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(ringline::AppOptions::Usage().c_str(), stdout);
        return 0;
    }
    return ringline::App(*parsed.options).Run();
}
