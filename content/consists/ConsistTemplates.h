// Registers the ten consist templates "Convoy/" + consist name and the consist preview scene.
#pragma once

#include <string>

namespace content {

class ConsistTemplates {
  public:
    static constexpr const char* PREFIX = "Convoy/";
    static std::string PathOf(const std::string& consistName) { return PREFIX + consistName; }
    // Safe to call again: templates are replaced by the same builders.
    static void Register();
};

}  // namespace content
