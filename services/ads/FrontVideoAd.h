// Video front end: the interstitial placement again, with a listener slot of its own. Part of the
// front-end set; the game does not call it.
#pragma once

#include "services/ads/FullScreenAdFrontEnd.h"

namespace ringline {

class FrontVideoAd final : public FullScreenAdFrontEnd<FrontVideoAd, VaroAdNetwork::AdType::INTERSTITIAL> {};

}  // namespace ringline
