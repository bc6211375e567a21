// Incentivized (rewarded) front end: full-screen adverts that earn a reward, and the listener that
// receives "incentivized_result_complete". VaroAds calls it.
#pragma once

#include "services/ads/FullScreenAdFrontEnd.h"

namespace ringline {

class FrontIncentivizedAd final
    : public FullScreenAdFrontEnd<FrontIncentivizedAd, VaroAdNetwork::AdType::REWARDED> {};

}  // namespace ringline
