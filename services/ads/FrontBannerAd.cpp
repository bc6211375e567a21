#include "services/ads/FrontBannerAd.h"

#include "services/ads/FrontAds.h"
#include "services/ads/VaroAdNetwork_VideoNet.h"

namespace ringline {

void FrontBannerAd::ShowWithOptions(const FrontBannerShowOptions&) {
    if (VaroAdNetwork::IsMenuScene()) return;
    if (auto* network = FrontAds::Network()) network->Show(VaroAdNetwork::AdType::BANNER, true);
}

void FrontBannerAd::Hide() {
    if (auto* network = FrontAds::Network()) network->Show(VaroAdNetwork::AdType::BANNER, false);
}

bool FrontBannerAd::GetCurrentBannerDimensions(engine::Rect& rect) {
    rect = engine::Rect{};
    if (VaroAdNetwork::IsMenuScene()) return false;
    auto* network = FrontAds::Network();
    if (!network) return false;
    const float h = network->GetBannerHeight();
    rect = engine::Rect{h, h, h, h};
    return h > 0;
}

}  // namespace ringline
