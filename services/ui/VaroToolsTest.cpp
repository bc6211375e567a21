#include "services/ui/VaroToolsTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/menus/UIBitmapFont.h"
#include "game/session/VaroInAppsCurrencyName.h"
#include "services/ads/VaroAdNetwork_VideoNet.h"
#include "services/ads/VaroAds.h"
#include "services/core/VaroTools.h"
#include "services/links/VaroRateApp.h"
#include "services/recording/VaroRecGamePlay.h"
#include "services/social/VaroSocial.h"
#include "services/ui/VaroMenuItemButton.h"
#include "services/ui/VaroMenuItemCatalogue.h"

namespace ringline {

using AdType = VaroAdNetwork::AdType;

void VaroToolsTest::Start() {
    if (rewardText) rewardText->text.clear();
    BuildItemList();

    if (VaroAds* ads = VaroTools::Ads()) {
        subscribedAds = ads;
        rewardedHandle = ads->onRewardedCompleted.Add([this](VaroInAppsCurrencyName, float) {
            if (rewardText) rewardText->text = REWARD_COMPLETED;
        });
    }
    selectionHandle = VaroMenuItemButton::onMenuItemSelected.Add([this](const std::string& id) {
        if (selectedFont) selectedFont->SetText(SELECTED_CAPTION + id);
    });
    if (VaroSocial* social = VaroTools::Social()) {
        subscribedSocial = social;
        identityHandle = social->onUpdatedSocialInformation.Add(
            [this](VaroSocial::Picture avatar, const std::string& name) {
                if (userAvatar) userAvatar->texture = avatar;
                if (userName) userName->SetText(name);
                if (subscribedSocial)
                    subscribedSocial->ReportScore(TEST_SCORE, VaroLeaderBoardID::DEFAULT_HIGH_SCORE);
                UpdateScoreLine();
            });
    }
    ShowIdentity();
}

void VaroToolsTest::BuildItemList() {
    if (!menuItemButtonTemplate || !ItemScrollContent) {
        engine::Log::Error("[VaroToolsTest] the layout has no item template or list content");
        return;
    }
    for (const VaroMenuItem& entry : VaroMenuItemCatalogue::Entries()) {
        engine::GameObject* copy = Instantiate(*menuItemButtonTemplate);
        if (!copy) continue;
        copy->name = entry.id;
        copy->transform().SetParent(&ItemScrollContent->transform(), false);
        copy->SetActive(true);
        auto* item = copy->GetComponent<VaroMenuItemButton>();
        if (!item) continue;
        if (ItemScrollContent->transform().childCount() == 1) {
            item->SetSelected(true);
            item->set_selected(true);
        }
        item->UpdateItemText();
    }
}

void VaroToolsTest::ShowIdentity() {
    VaroSocial* social = subscribedSocial.get();
    if (!social) return;
    if (userAvatar) userAvatar->texture = social->GetUserAvatar();
    if (userName) userName->SetText(social->GetUserName());
    UpdateScoreLine();
}

void VaroToolsTest::UpdateScoreLine() {
    if (!userScoreRank || !subscribedSocial) return;
    const VaroSocialScore score = subscribedSocial->GetUserHighScore(VaroLeaderBoardID::DEFAULT_HIGH_SCORE);
    userScoreRank->text = "Score: " + score.score_formatted + " ranked at #" + std::to_string(score.rank);
}

void VaroToolsTest::Update() {
    if (cube) {
        engine::Transform& t = cube->transform();
        t.RotateAround(t.position(), {0.0f, 1.0f, 0.0f}, CUBE_TURN_RATE * engine::Time::deltaTime);
    }
    UpdateLamps();
}

void VaroToolsTest::UpdateLamps() {
    if (!videoNet) {
        // The lamps keep their layout colour until the next frame.
        videoNet = engine::GameObject::FindObjectOfType<VaroAdNetwork_VideoNet>();
        return;
    }
    auto show = [this](const engine::Ref<engine::Image>& lamp, AdType type) {
        if (lamp) lamp->color = videoNet->AdAvailable(type) ? LAMP_READY : LAMP_NOT_READY;
    };
    show(bannerButton, AdType::BANNER);
    show(interstitialButton, AdType::INTERSTITIAL);
    show(rewardedButton, AdType::REWARDED);
}

void VaroToolsTest::OnDestroy() {
    if (subscribedSocial) subscribedSocial->onUpdatedSocialInformation.Remove(identityHandle);
    if (subscribedAds) subscribedAds->onRewardedCompleted.Remove(rewardedHandle);
    VaroMenuItemButton::onMenuItemSelected.Remove(selectionHandle);
    identityHandle = rewardedHandle = selectionHandle = {};
}

void VaroToolsTest::TestShowBanner() {
    if (VaroAds* ads = VaroTools::Ads()) ads->ShowBanner();
}

void VaroToolsTest::TestHideAds() {
    if (VaroAds* ads = VaroTools::Ads()) ads->HideBanner();
}

void VaroToolsTest::TestShowInterstitial() {
    if (VaroAds* ads = VaroTools::Ads()) ads->ShowFullAd(VaroInAppsCurrencyName::EMPTY, 1.0f);
}

void VaroToolsTest::TestShowRewarded() {
    if (rewardText) rewardText->text.clear();
    if (VaroAds* ads = VaroTools::Ads()) ads->ShowFullAd(VaroInAppsCurrencyName::FUEL, 1.0f);
}

void VaroToolsTest::TestShowDashboard() {
    if (VaroAds* ads = VaroTools::Ads()) ads->ShowDashboard();
}

void VaroToolsTest::ShowLeaderBoard() {
    if (VaroSocial* social = VaroTools::Social())
        social->ShowLeaderboard(VaroLeaderBoardID::DEFAULT_HIGH_SCORE, false);
}

void VaroToolsTest::RateApp() {
    VaroRateApp::StartRateApp();
}

void VaroToolsTest::EmailFeedback() {
    VaroRateApp::SendEmail();
}

void VaroToolsTest::TestReloadScene() {
    VaroTools::LoadScene(SCENE_NAME);
}

void VaroToolsTest::TestRecordGameplay() {
    if (VaroRecGamePlay* recording = VaroTools::RecordGameplay()) recording->StartRecording();
}

// Left without effect: this scene does not exercise notifications or the developer pages.
void VaroToolsTest::TestLocalNotification() {}
void VaroToolsTest::TestMoreGames() {}

}  // namespace ringline
