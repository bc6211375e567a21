// Interstitial front end: full-screen adverts on the interstitial placement, and the listener that
// would receive their "hide" state. VaroAds calls it.
#pragma once

#include "services/ads/FullScreenAdFrontEnd.h"

namespace ringline {

class FrontInterstitialAd final
    : public FullScreenAdFrontEnd<FrontInterstitialAd, VaroAdNetwork::AdType::INTERSTITIAL> {};

}  // namespace ringline
