#include "services/ads/VideoNetOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/services/VideoAdClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ringline {
namespace {

engine::VideoAdClient* Client() {
    return engine::World::Current().Find<engine::VideoAdClient>();
}

void SetActive(engine::GameObject& object, bool active) {
    if (object.activeSelf() != active) object.SetActive(active);
}

}  // namespace

void VideoNetOverlay::LateUpdate() {
    const engine::VideoAdClient* client = Client();
    const bool bannerShown = client && client->bannerVisible();
    if (banner) {
        SetActive(banner->gameObject(), bannerShown);
        if (bannerShown) {
            // The client measures from the top left in pixels; this canvas is one unit per pixel.
            const engine::ScreenRect r = client->bannerRect();
            banner->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            banner->SetPivot({0.0f, 1.0f});
            banner->SetSizeDelta({static_cast<float>(r.width), static_cast<float>(r.height)});
            banner->SetAnchoredPosition({static_cast<float>(r.x), -static_cast<float>(r.y)});
        }
    }
    const bool advertShown = client && client->advertShowing();
    if (advert) SetActive(*advert, advertShown);
    if (!advertShown) return;
    const bool canClose = client->advertCloseAvailable();
    if (closeButton) closeButton->SetInteractable(canClose);
    if (countdown) {
        const int seconds = static_cast<int>(std::ceil(client->advertSecondsLeft()));
        std::string line = client->advertIsTest() ? "TEST ADVERT" : "ADVERT";
        line += seconds > 0 ? "  -  " + std::to_string(seconds) + " s" : "  -  you can close it now";
        countdown->text = line;
    }
}

void VideoNetOverlay::CloseAdvert() {
    if (auto* client = Client()) client->Close();
}

void VideoNetOverlay::ClickAdvert() {
    if (auto* client = Client()) client->Click();
}

void VideoNetOverlay::ClickBanner() {
    if (auto* client = Client()) client->ClickBanner();
}

}  // namespace ringline
