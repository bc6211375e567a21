// The currencies of the fuel ledger; the name text is part of an amount's preference key. EMPTY is what
// the advert layer asks for when an advert grants nothing.
#pragma once

#include <string>

namespace ringline {

enum class VaroInAppsCurrencyName : int { EMPTY = 0, FUEL = 1 };

// "EMPTY", "FUEL"; the number for a value outside the enumeration.
inline std::string CurrencyName(VaroInAppsCurrencyName currency) {
    switch (currency) {
        case VaroInAppsCurrencyName::EMPTY:
            return "EMPTY";
        case VaroInAppsCurrencyName::FUEL:
            return "FUEL";
    }
    return std::to_string(static_cast<int>(currency));
}

}  // namespace ringline
