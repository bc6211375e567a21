// The advert tests' façade set-up: VaroAds with the screens the service root gets, on a phone
// screen whose network banner is 100 pixels high, plus helpers for canvases that make room for it.
#pragma once

#include <string>

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/VaroAds.h"
#include "services/ads/VaroAdsScreens.h"
#include "services/ads/VaroCanvasResizer.h"
#include "tests/services/ads/AdsRig.h"

namespace ringline::test {

class AdsFacadeRig : public AdsRig {
  protected:
    AdsFacadeRig() {
        // 50 density-independent pixels at 320 dpi on a 1.8 inch phone: 100 pixels.
        engine::Screen::width = 320;
        engine::Screen::height = 480;
        engine::Screen::dpi = 320;
        ads = root->AddComponent<VaroAds>();
        VaroAdsScreens::Build(*ads);
        ads->onBannerShow.Add([this] { ++bannerShows; });
    }

    // Starts the façade and waits until the network has started with its banner and video ready.
    void StartAndWaitUntilReady() {
        ads->AwakeCustom();
        Advance(5.0 + 0.5 + 1.1);
    }

    struct FittedCanvas {
        engine::Canvas* canvas;
        engine::RectTransform* content;
    };
    // A persistent screen canvas with a stretched content root and, if asked, a resizer.
    FittedCanvas MakeCanvas(
        const std::string& name, float scaleFactor, bool withResizer = true,
        engine::Canvas::RenderMode mode = engine::Canvas::RenderMode::ScreenSpaceOverlay) {
        engine::GameObject* object = engine::GameObject::Create(name, root);
        object->AddComponent<engine::RectTransform>();
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->renderMode = mode;
        canvas->SetScaleFactor(scaleFactor);
        engine::GameObject* child = engine::GameObject::Create("Content", object);
        auto* content = child->AddComponent<engine::RectTransform>();
        content->Stretch();
        if (withResizer) object->AddComponent<VaroCanvasResizer>();
        return {canvas, content};
    }

    int bannerShows = 0;
};

}  // namespace ringline::test
