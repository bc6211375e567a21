// Draws what the video network's client shows on a device: its banner strip and full-screen adverts with a
// countdown and a close button, mirrored from the client every frame. VaroAdsScreens builds it. As on a
// device, the close button shows the seconds until it works, dimmed, and turns into an X once it does.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Button;
class Image;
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
    engine::Ref<engine::Image> closeFace;
    engine::Ref<engine::Text> closeLabel;

    VideoNetOverlay() = default;
    VideoNetOverlay(const VideoNetOverlay& other)
        : Behaviour(other),
          banner(other.banner),
          advert(other.advert),
          countdown(other.countdown),
          closeButton(other.closeButton),
          closeFace(other.closeFace),
          closeLabel(other.closeLabel) {}

    void LateUpdate() override;

    // The advert's close button, a click on the advert, a click on the banner.
    void CloseAdvert();
    void ClickAdvert();
    void ClickBanner();

    RINGLINE_OPERATIONS(VideoNetOverlay, RINGLINE_OP(VideoNetOverlay, CloseAdvert),
                        RINGLINE_OP(VideoNetOverlay, ClickAdvert), RINGLINE_OP(VideoNetOverlay, ClickBanner))
};

}  // namespace ringline
