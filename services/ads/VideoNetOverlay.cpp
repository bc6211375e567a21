#include "services/ads/VideoNetOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/services/VideoAdClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ringline {
namespace {

engine::VideoAdClient* Client() {
    return engine::World::Current().Find<engine::VideoAdClient>();
}

const engine::Vec4 CLOSE_FACE_READY{0.3f, 0.3f, 0.3f, 1.0f};
const engine::Vec4 CLOSE_FACE_WAITING{0.3f, 0.3f, 0.3f, 0.45f};
const engine::Vec4 CLOSE_INK_READY{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Vec4 CLOSE_INK_WAITING{1.0f, 1.0f, 1.0f, 0.6f};

int WholeSeconds(double seconds) { return static_cast<int>(std::ceil(seconds)); }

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
    // A close control that cannot close yet says when it will rather than looking broken.
    if (closeLabel) {
        closeLabel->text = canClose ? "X" : std::to_string(std::max(1, WholeSeconds(client->advertSecondsUntilClose())));
        closeLabel->color = canClose ? CLOSE_INK_READY : CLOSE_INK_WAITING;
    }
    if (closeFace) closeFace->color = canClose ? CLOSE_FACE_READY : CLOSE_FACE_WAITING;
    if (countdown) {
        const int seconds = WholeSeconds(client->advertSecondsLeft());
        std::string line = client->advertIsTest() ? "TEST ADVERT" : "ADVERT";
        if (seconds > 0) line += "  -  " + std::to_string(seconds) + " s";
        if (canClose) line += seconds > 0 ? "  -  you can skip it" : "  -  you can close it now";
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
