// The fixed, ordered list of items that selectable item buttons stand for. Item buttons look their
// labels up here; the service test scene builds one button per entry.
#pragma once

#include <string_view>
#include <vector>

#include "services/ui/VaroMenuItem.h"

namespace ringline {

class VaroMenuItemCatalogue {
  public:
    static const std::vector<VaroMenuItem>& Entries();
    // The first entry with exactly this id, nullptr when there is none.
    static const VaroMenuItem* Find(std::string_view id);
};

}  // namespace ringline
