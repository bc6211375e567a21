// --print-prefs: the preference file's keys and values, one "KEY = VALUE" a line in key order.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace ringline {

struct PrefsPrinter {
    // A missing file prints nothing and succeeds; a damaged one is reported on `err` and fails.
    // Line breaks inside string values are written as "\n" so every entry stays on one line.
    static bool Print(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
};

}  // namespace ringline
