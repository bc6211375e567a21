#include "services/ads/VaroAdsScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ads/BannerCanvasScaler.h"
#include "services/ads/VaroAds.h"
#include "services/ads/VaroButtonCloseInvoke.h"
#include "services/ads/VideoNetOverlay.h"

namespace ringline {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec4;

RectTransform& Rect(GameObject& object) {
    auto* rect = object.GetComponent<RectTransform>();
    return rect ? *rect : *object.AddComponent<RectTransform>();
}

GameObject& Child(GameObject& parent, const char* name) {
    GameObject& child = *GameObject::Create(name, &parent);
    Rect(child);
    return child;
}

GameObject& Stretched(GameObject& parent, const char* name) {
    GameObject& child = Child(parent, name);
    Rect(child).Stretch();
    return child;
}

engine::Canvas& ScreenCanvas(GameObject& object, int sortingOrder) {
    Rect(object);
    auto& canvas = *object.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

engine::Image& Fill(GameObject& object, Vec4 colour, bool pointerTarget) {
    auto& image = *object.AddComponent<engine::Image>();
    image.color = colour;
    image.raycastTarget = pointerTarget;
    return image;
}

engine::Text& Label(GameObject& parent, const std::string& text, int size) {
    GameObject& object = Stretched(parent, "Label");
    auto& label = *object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    label.raycastTarget = false;
    return label;
}

engine::Button& ButtonOn(GameObject& object, engine::Component* target, const char* operation) {
    auto& button = *object.AddComponent<engine::Button>();
    button.onClick.AddBinding(engine::OperationBinding::ToComponent(target, operation));
    return button;
}

}  // namespace

GameObject& VaroAdsScreens::BuildBannerCanvas(VaroAds& ads) {
    GameObject& canvasObject = *GameObject::Create("BannerCanvas", &ads.gameObject());
    ScreenCanvas(canvasObject, BANNER_SORTING_ORDER);
    canvasObject.AddComponent<BannerCanvasScaler>()->ads = &ads;

    // VaroAds sets the top-right offset to the banner height. Mirrored vertically about the top
    // edge, that offset grows the strip downward into the screen.
    GameObject& background = Child(canvasObject, "BannerBackground");
    RectTransform& strip = Rect(background);
    strip.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    strip.SetPivot({0.5f, 0.0f});
    strip.SetOffsetMin({0.0f, 0.0f});
    strip.SetOffsetMax({0.0f, VaroAds::BACKFILL_BANNER_HEIGHT / ads.bannerCanvasScale});
    background.transform().SetLocalScale({1.0f, -1.0f, 1.0f});
    Fill(background, {0.08f, 0.08f, 0.10f, 1.0f}, false);

    // Mirrored back, so its picture and text read the right way up.
    GameObject& backFill = Stretched(background, "BackFillQuillon");
    backFill.transform().SetLocalScale({1.0f, -1.0f, 1.0f});
    Rect(backFill).SetPivot({0.5f, 0.5f});
    Fill(backFill, {0.85f, 0.45f, 0.10f, 1.0f}, true);
    ButtonOn(backFill, &ads, "OpenBackFillBanner");
    Label(backFill, "More train games by Quillon Games  -  tap to get them", 22);

    ads.bannerBackground = &strip;
    ads.backFillQuillon = &backFill;
    ads.bannerCanvas = &canvasObject;
    return canvasObject;
}

engine::Canvas& VaroAdsScreens::BuildFallbackScreen(VaroAds& ads) {
    GameObject& canvasObject = *GameObject::Create("InterstitialCanvas", &ads.gameObject());
    engine::Canvas& canvas = ScreenCanvas(canvasObject, FALLBACK_SORTING_ORDER);
    canvas.scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {REFERENCE_WIDTH, REFERENCE_HEIGHT};
    canvas.matchWidthOrHeight = 0.5f;

    GameObject& panel = Stretched(canvasObject, "Panel");
    Fill(panel, {0.05f, 0.07f, 0.12f, 0.96f}, true);
    GameObject& message = Stretched(panel, "Message");
    Label(message, "Thanks for playing Ringline!\nNo video is available right now, please try again later.",
          30);

    GameObject& close = Child(panel, "CloseButton");
    RectTransform& closeRect = Rect(close);
    closeRect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    closeRect.SetPivot({1.0f, 1.0f});
    closeRect.SetSizeDelta({72.0f, 72.0f});
    closeRect.SetAnchoredPosition({-24.0f, -24.0f});
    Fill(close, {0.75f, 0.15f, 0.15f, 1.0f}, true);
    ButtonOn(close, &ads, "CloseFallbackScreen");
    close.AddComponent<VaroButtonCloseInvoke>();
    Label(close, "X", 36);

    canvasObject.SetActive(false);
    ads.interstitialCanvas = &canvas;
    return canvas;
}

void VaroAdsScreens::BuildNetworkOverlay(GameObject& parent) {
    GameObject& canvasObject = *GameObject::Create("VideoNetCanvas", &parent);
    ScreenCanvas(canvasObject, NETWORK_SORTING_ORDER);  // one unit per screen pixel, as the client measures
    auto& overlay = *canvasObject.AddComponent<VideoNetOverlay>();

    GameObject& banner = Child(canvasObject, "NetworkBanner");
    Fill(banner, {0.95f, 0.95f, 0.95f, 1.0f}, true);
    ButtonOn(banner, &overlay, "ClickBanner");
    Label(banner, "VideoNet test banner", 18).color = {0.1f, 0.1f, 0.1f, 1.0f};
    banner.SetActive(false);

    GameObject& advert = Stretched(canvasObject, "NetworkAdvert");
    Fill(advert, {0.0f, 0.0f, 0.0f, 1.0f}, true);
    ButtonOn(advert, &overlay, "ClickAdvert");
    GameObject& countdown = Stretched(advert, "Countdown");
    engine::Text& countdownText = Label(countdown, "", 28);

    GameObject& close = Child(advert, "CloseButton");
    RectTransform& closeRect = Rect(close);
    closeRect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    closeRect.SetPivot({1.0f, 1.0f});
    closeRect.SetSizeDelta({64.0f, 64.0f});
    closeRect.SetAnchoredPosition({-16.0f, -16.0f});
    engine::Image& closeFace = Fill(close, {0.3f, 0.3f, 0.3f, 1.0f}, true);
    engine::Button& closeButton = ButtonOn(close, &overlay, "CloseAdvert");
    close.AddComponent<VaroButtonCloseInvoke>();
    engine::Text& closeLabel = Label(close, "X", 32);
    advert.SetActive(false);

    overlay.banner = &Rect(banner);
    overlay.advert = &advert;
    overlay.countdown = &countdownText;
    overlay.closeButton = &closeButton;
    overlay.closeFace = &closeFace;
    overlay.closeLabel = &closeLabel;
}

void VaroAdsScreens::Build(VaroAds& ads) {
    BuildBannerCanvas(ads);
    BuildFallbackScreen(ads);
    BuildNetworkOverlay(ads.gameObject());
}

}  // namespace ringline
