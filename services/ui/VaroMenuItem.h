// One entry of the selectable item catalogue: the id an item button's object is named after, and the
// title and description its labels show.
#pragma once

#include <string>

namespace ringline {

struct VaroMenuItem {
    std::string id;
    std::string title;
    std::string description;
};

}  // namespace ringline
