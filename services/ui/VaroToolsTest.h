// The service test scene's controller: button handlers that call the services one each, lamps that show
// which advert types the video network has ready, the selectable item list, the player's identity and
// score, and the outcome of the last rewarded video. The scene "VaroToolsTestScene" carries it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine

namespace ringline {

class UIBitmapFont;
class VaroAdNetwork_VideoNet;
class VaroAds;
class VaroSocial;

class VaroToolsTest : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroToolsTest)

  public:
    static constexpr const char* SCENE_NAME = "VaroToolsTestScene";
    static constexpr const char* SELECTED_CAPTION = "SELECTED: ";
    static constexpr const char* REWARD_COMPLETED = "Completed";
    // Degrees per second about the vertical axis.
    static constexpr float CUBE_TURN_RATE = 50.0f;
    // What the identity handler reports; the social service posts nothing.
    static constexpr std::int64_t TEST_SCORE = 100;
    static constexpr engine::Vec4 LAMP_READY{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Vec4 LAMP_NOT_READY{1.0f, 0.0f, 0.0f, 1.0f};

    // Layout references.
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::GameObject> ItemScrollContent;
    engine::Ref<engine::RectTransform> canvasMainRect;
    engine::Ref<engine::Canvas> gameCanvas;
    engine::Ref<engine::GameObject> cube;
    // Kept inactive so it is no list item itself; every copy is activated.
    engine::Ref<engine::GameObject> menuItemButtonTemplate;
    engine::Ref<UIBitmapFont> selectedFont;
    engine::Ref<engine::RawImage> userAvatar;
    engine::Ref<UIBitmapFont> userName;
    engine::Ref<engine::Text> userScoreRank;
    engine::Ref<engine::Image> bannerButton;
    engine::Ref<engine::Image> interstitialButton;
    engine::Ref<engine::Image> rewardedButton;
    // Found at run time.
    engine::Ref<VaroAdNetwork_VideoNet> videoNet;

    VaroToolsTest() = default;
    // Layout references only; subscriptions stay with the original.
    VaroToolsTest(const VaroToolsTest& other)
        : Behaviour(other),
          rewardText(other.rewardText),
          ItemScrollContent(other.ItemScrollContent),
          canvasMainRect(other.canvasMainRect),
          gameCanvas(other.gameCanvas),
          cube(other.cube),
          menuItemButtonTemplate(other.menuItemButtonTemplate),
          selectedFont(other.selectedFont),
          userAvatar(other.userAvatar),
          userName(other.userName),
          userScoreRank(other.userScoreRank),
          bannerButton(other.bannerButton),
          interstitialButton(other.interstitialButton),
          rewardedButton(other.rewardedButton) {}

    void TestShowBanner();
    void TestHideAds();
    void TestShowInterstitial();
    void TestShowRewarded();
    void TestShowDashboard();
    void ShowLeaderBoard();
    void RateApp();
    void EmailFeedback();
    void TestReloadScene();
    void TestRecordGameplay();
    void TestLocalNotification();
    void TestMoreGames();

    // "Score: " + the player's formatted high score + " ranked at #" + its rank.
    void UpdateScoreLine();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    RINGLINE_OPERATIONS(
        VaroToolsTest, RINGLINE_OP(VaroToolsTest, TestShowBanner), RINGLINE_OP(VaroToolsTest, TestHideAds),
        RINGLINE_OP(VaroToolsTest, TestShowInterstitial), RINGLINE_OP(VaroToolsTest, TestShowRewarded),
        RINGLINE_OP(VaroToolsTest, TestShowDashboard), RINGLINE_OP(VaroToolsTest, ShowLeaderBoard),
        RINGLINE_OP(VaroToolsTest, RateApp), RINGLINE_OP(VaroToolsTest, EmailFeedback),
        RINGLINE_OP(VaroToolsTest, TestReloadScene), RINGLINE_OP(VaroToolsTest, TestRecordGameplay),
        RINGLINE_OP(VaroToolsTest, TestLocalNotification), RINGLINE_OP(VaroToolsTest, TestMoreGames))

  private:
    void BuildItemList();
    void ShowIdentity();
    void UpdateLamps();

    // The services subscribed to, so the handlers leave the same ones even when the scene goes last.
    engine::Ref<VaroAds> subscribedAds;
    engine::Ref<VaroSocial> subscribedSocial;
    engine::EventHandle rewardedHandle;
    engine::EventHandle selectionHandle;
    engine::EventHandle identityHandle;
};

}  // namespace ringline
