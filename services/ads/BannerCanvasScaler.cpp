#include "services/ads/BannerCanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "services/ads/VaroAds.h"

namespace ringline {

void BannerCanvasScaler::Apply() {
    auto* canvas = GetComponent<engine::Canvas>();
    if (!canvas || !ads || ads->bannerCanvasScale <= 0.0f) return;
    canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
    if (canvas->scaleFactor() != ads->bannerCanvasScale) canvas->SetScaleFactor(ads->bannerCanvasScale);
}

}  // namespace ringline
