// Options of a banner show request. The banner front end accepts them but places the banner where
// the mediation says; VaroAds makes one when it starts.
#pragma once

#include <string>

namespace ringline {

struct FrontBannerShowOptions {
    static inline const std::string POSITION_TOP = "";

    std::string Position;
};

}  // namespace ringline
