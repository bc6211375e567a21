// Draws what the video network's client shows on a device: its banner strip and full-screen adverts with a
// countdown and a close button, mirrored from the client every frame. VaroAdsScreens builds it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace ringline {

class VideoNetOverlay : public engine::Behaviour {
    RINGLINE_COMPONENT(VideoNetOverlay)

  public:
    engine::Ref<engine::RectTransform> banner;
    engine::Ref<engine::GameObject> advert;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Button> closeButton;

    VideoNetOverlay() = default;
    VideoNetOverlay(const VideoNetOverlay& other)
        : Behaviour(other),
          banner(other.banner),
          advert(other.advert),
          countdown(other.countdown),
          closeButton(other.closeButton) {}

    void LateUpdate() override;

    // The advert's close button, a click on the advert, a click on the banner.
    void CloseAdvert();
    void ClickAdvert();
    void ClickBanner();

    RINGLINE_OPERATIONS(VideoNetOverlay, RINGLINE_OP(VideoNetOverlay, CloseAdvert),
                        RINGLINE_OP(VideoNetOverlay, ClickAdvert), RINGLINE_OP(VideoNetOverlay, ClickBanner))
};

}  // namespace ringline
