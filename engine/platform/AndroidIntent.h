// An intent as the Android stand-in saw it handed to startActivity, so a test can read what would
// have been sent to the system.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct AndroidIntent {
    std::string action;
    std::string data;  // the data URI as text, "" when none
    std::vector<std::string> categories;
    std::int32_t flags = 0;
    std::map<std::string, std::string> extras;
};

}  // namespace engine
