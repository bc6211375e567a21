#include "services/ads/VaroAdNetwork.h"

#include <algorithm>
#include <cctype>

#include "engine/scenes/SceneManager.h"

namespace ringline {

void VaroAdNetwork::StartNetwork(BannerScreenPosition _bannerPosition, float delay) {
    networkConfig = AdNetworkConfigType{};
    adTypeIsReady.emplace();
    adTypeIsReady->fill(false);
    bannerPosition = _bannerPosition;
    Invoke("SetNetworkStarted", delay);
}

bool VaroAdNetwork::AdAvailable(AdType adType) {
    const auto index = static_cast<std::size_t>(adType);
    return adTypeIsReady && index < AD_TYPE_COUNT && (*adTypeIsReady)[index];
}

void VaroAdNetwork::SetReady(AdType adType, bool ready) {
    const auto index = static_cast<std::size_t>(adType);
    if (adTypeIsReady && index < AD_TYPE_COUNT) (*adTypeIsReady)[index] = ready;
}

bool VaroAdNetwork::IsMenuScene() {
    std::string name = engine::SceneManager::GetActiveScene().name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.find("menu") != std::string::npos;
}

}  // namespace ringline
