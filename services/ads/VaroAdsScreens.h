// Builds what a player sees of adverts under the façade's object: banner canvas with backfill banner,
// fallback screen, and the network's banner and advert overlay. The service root's template calls it.
#pragma once

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace ringline {

class VaroAds;

class VaroAdsScreens {
  public:
    // The fallback screen's layout resolution.
    static constexpr float REFERENCE_WIDTH = 1280.0f;
    static constexpr float REFERENCE_HEIGHT = 720.0f;
    static constexpr int BANNER_SORTING_ORDER = 900;
    static constexpr int FALLBACK_SORTING_ORDER = 950;
    static constexpr int NETWORK_SORTING_ORDER = 1000;

    static void Build(VaroAds& ads);

  private:
    static engine::GameObject& BuildBannerCanvas(VaroAds& ads);
    static engine::Canvas& BuildFallbackScreen(VaroAds& ads);
    static void BuildNetworkOverlay(engine::GameObject& parent);
};

}  // namespace ringline
