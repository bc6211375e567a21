// What the three full-screen front ends share: availability and show of one advert type on the
// mediation's adapter, and a listener slot of their own (one per derived class).
#pragma once

#include <functional>
#include <string>

#include "services/ads/FrontAds.h"
#include "services/ads/VaroAdNetwork_VideoNet.h"

namespace ringline {

template <class Self, VaroAdNetwork::AdType TYPE>
class FullScreenAdFrontEnd {
  public:
    using AdDisplayListener = std::function<void(const std::string& state, const std::string& tag)>;
    static inline AdDisplayListener _adDisplayListener;

    // The network loads its adverts by itself.
    static void Fetch() {}
    static bool IsAvailable() {
        auto* network = FrontAds::Network();
        return network && network->AdAvailable(TYPE);
    }
    static void Show() {
        if (auto* network = FrontAds::Network()) network->Show(TYPE, true);
    }
    static void SetDisplayListener(AdDisplayListener listener) { _adDisplayListener = std::move(listener); }
};

}  // namespace ringline
