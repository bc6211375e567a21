// Banner front end: shows and hides the network banner, reports its size, and holds the listener
// that receives the banner's "loaded" and "error" states. VaroAds calls it.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Rect.h"
#include "services/ads/FrontBannerShowOptions.h"

namespace ringline {

class FrontBannerAd {
  public:
    using AdDisplayListener = std::function<void(const std::string& state, const std::string& tag)>;
    static inline AdDisplayListener _adDisplayListener;

    // Nothing in a menu scene; the options are not read.
    static void ShowWithOptions(const FrontBannerShowOptions& showOptions);
    static void Hide();
    // rect gets the banner height in all four fields; true when it is above 0.
    static bool GetCurrentBannerDimensions(engine::Rect& rect);
    static void SetDisplayListener(AdDisplayListener listener) { _adDisplayListener = std::move(listener); }
};

}  // namespace ringline
