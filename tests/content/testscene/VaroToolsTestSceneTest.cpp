#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSceneRig.h"
#include "engine/platform/services/VideoAdClient.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/menus/UIBitmapFont.h"
#include "services/ads/VaroAdNetwork_VideoNet.h"
#include "services/ads/VaroAds.h"
#include "services/social/VaroSocial.h"
#include "services/ui/VaroMenuItemCatalogue.h"

namespace content::test {
namespace {

using engine::GameObject;
using ringline::VaroMenuItemButton;
using ringline::VaroMenuItemCatalogue;
using ringline::VaroToolsTest;

const engine::Vec4 GREEN = VaroToolsTest::LAMP_READY;
const engine::Vec4 RED = VaroToolsTest::LAMP_NOT_READY;

class VaroToolsTestSceneTest : public TestSceneRig {
  protected:
    static std::vector<VaroMenuItemButton*> Items(const VaroToolsTest& test) {
        std::vector<VaroMenuItemButton*> items;
        engine::Transform& content = test.ItemScrollContent->transform();
        for (int i = 0; i < content.childCount(); ++i)
            items.push_back(content.GetChild(i)->gameObject().GetComponent<VaroMenuItemButton>());
        return items;
    }
    static std::vector<std::string> SelectedIds(const VaroToolsTest& test) {
        std::vector<std::string> ids;
        for (VaroMenuItemButton* item : Items(test))
            if (item && item->selected()) ids.push_back(item->gameObject().name);
        return ids;
    }
    static std::string StoredSelection() {
        return engine::Prefs::GetString(VaroMenuItemButton::LAST_SELECTED_KEY, "absent");
    }
    static std::string Id(std::size_t i) { return VaroMenuItemCatalogue::Entries().at(i).id; }
    static engine::Button* SceneButton(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    static std::vector<engine::Vec4> Lamps(const VaroToolsTest& test) {
        return {test.bannerButton->color, test.interstitialButton->color, test.rewardedButton->color};
    }
    // Frames until all three lamps are green, at most the given seconds of them.
    bool AdvanceUntilLampsGreen(const VaroToolsTest& test, double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            if (Lamps(test) == std::vector<engine::Vec4>(3, GREEN)) return true;
            world.Step(0.05f);
        }
        return false;
    }
};

TEST_F(VaroToolsTestSceneTest, OpeningBuildsTheItemListAndShowsIdentityAndScore) {
    VaroToolsTest* test = OpenTestScene();
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(ActiveScene(), VaroToolsTestScene::NAME);

    const auto& entries = VaroMenuItemCatalogue::Entries();
    std::vector<VaroMenuItemButton*> items = Items(*test);
    ASSERT_EQ(items.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ASSERT_NE(items[i], nullptr);
        EXPECT_EQ(items[i]->gameObject().name, entries[i].id);
        EXPECT_TRUE(items[i]->gameObject().activeInHierarchy());
        EXPECT_EQ(items[i]->ItemTitle->GetComponent<engine::Text>()->text, entries[i].title);
        EXPECT_EQ(items[i]->ItemSelectedImage->activeSelf(), i == 0);
    }
    // The template itself is no list item.
    EXPECT_FALSE(test->menuItemButtonTemplate->activeSelf());
    EXPECT_EQ(SelectedIds(*test), std::vector<std::string>{Id(0)});
    EXPECT_EQ(StoredSelection(), Id(0));
    EXPECT_EQ(test->selectedFont->text(), std::string(VaroToolsTest::SELECTED_CAPTION) + Id(0));

    ringline::VaroSocial* social = ringline::VaroTools::Social();
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(test->userScoreRank->text, "Score: Loading... ranked at #2147483647");
    EXPECT_EQ(test->userName->text(), social->GetUserName());
    EXPECT_EQ(test->userAvatar->texture, social->GetUserAvatar());
    EXPECT_TRUE(test->rewardText->text.empty());

    // Pressing another item moves the selection and the caption.
    items[2]->OnButtonPressed();
    EXPECT_EQ(SelectedIds(*test), std::vector<std::string>{Id(2)});
    EXPECT_EQ(test->selectedFont->text(), std::string(VaroToolsTest::SELECTED_CAPTION) + Id(2));
}

TEST_F(VaroToolsTestSceneTest, ReloadingThroughTheLoadingSceneSelectsTheFirstItemAgain) {
    engine::Prefs::SetString(VaroMenuItemButton::LAST_SELECTED_KEY, Id(3));
    VaroToolsTest* test = OpenTestScene();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(SelectedIds(*test), std::vector<std::string>{Id(0)});
    Items(*test)[3]->OnButtonPressed();
    ASSERT_EQ(StoredSelection(), Id(3));

    SceneButton("ReloadSceneButton")->Press();
    ASSERT_TRUE(AdvanceUntilScene(ringline::VaroTools::LOADING_SCENE));
    ASSERT_TRUE(AdvanceUntilScene(VaroToolsTestScene::NAME));
    world.Step(0.05f);
    test = GameObject::FindObjectOfType<VaroToolsTest>();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(Items(*test).size(), VaroMenuItemCatalogue::Entries().size());
    EXPECT_EQ(SelectedIds(*test), std::vector<std::string>{Id(0)});
    EXPECT_EQ(StoredSelection(), Id(0));
}

TEST_F(VaroToolsTestSceneTest, LampsTurnGreenOnceTheNetworkReportsReadiness) {
    engine::SceneManager::LoadScene(VaroToolsTestScene::NAME);
    world.Step(0.05f);
    VaroToolsTest* test = GameObject::FindObjectOfType<VaroToolsTest>();
    ASSERT_NE(test, nullptr);
    const std::vector<engine::Vec4> layout = Lamps(*test);
    EXPECT_NE(layout[0], GREEN);
    EXPECT_NE(layout[0], RED);
    // The adapter is found in the scene's first frame; its answers show from the next one on.
    world.Step(0.05f);
    EXPECT_TRUE(test->videoNet);
    EXPECT_EQ(Lamps(*test), layout);
    world.Step(0.05f);
    EXPECT_EQ(Lamps(*test), std::vector<engine::Vec4>(3, RED));
    EXPECT_TRUE(AdvanceUntilLampsGreen(*test, 15.0));
}

TEST_F(VaroToolsTestSceneTest, WithoutTheVideoAdapterTheLampsKeepTheirLayoutColour) {
    ASSERT_NE(ringline::VaroTools::Instance(), nullptr);
    for (auto* adapter : GameObject::FindObjectsOfType<ringline::VaroAdNetwork_VideoNet>(true))
        engine::Object::DestroyImmediate(adapter);
    VaroToolsTest* test = OpenTestScene();
    ASSERT_NE(test, nullptr);
    const std::vector<engine::Vec4> layout = Lamps(*test);
    Advance(1.0);
    EXPECT_FALSE(test->videoNet);
    EXPECT_EQ(Lamps(*test), layout);
    EXPECT_NE(layout[0], RED);
}

TEST_F(VaroToolsTestSceneTest, AWatchedRewardedVideoShowsCompleted) {
    VaroToolsTest* test = OpenTestScene();
    ASSERT_NE(test, nullptr);
    // A short advert; the network reads its settings when it starts, seconds from now.
    for (auto& placement : engine::VideoAdClient::Current().config().placements) placement.duration = 1.0;
    ASSERT_TRUE(AdvanceUntilLampsGreen(*test, 15.0));

    test->rewardText->text = "earlier outcome";
    SceneButton("RewardedButton")->Press();
    EXPECT_TRUE(test->rewardText->text.empty());
    engine::VideoAdClient& network = engine::VideoAdClient::Current();
    for (int i = 0; i < 100 && !network.advertCloseAvailable(); ++i) world.Step(0.05f);
    ASSERT_TRUE(network.advertCloseAvailable());
    ASSERT_TRUE(network.Close());
    for (int i = 0; i < 20 && test->rewardText->text.empty(); ++i) world.Step(0.05f);
    EXPECT_EQ(test->rewardText->text, VaroToolsTest::REWARD_COMPLETED);
}

TEST_F(VaroToolsTestSceneTest, IdentityAnnouncementShowsPictureAndNameAndRefreshesTheScore) {
    VaroToolsTest* test = OpenTestScene();
    ASSERT_NE(test, nullptr);
    ringline::VaroSocial* social = ringline::VaroTools::Social();
    auto picture = engine::Texture::Solid(4, 4, {0.2f, 0.6f, 0.9f, 1.0f});
    test->userScoreRank->text = "stale";
    social->onUpdatedSocialInformation.Raise(picture, "Ana");
    EXPECT_EQ(test->userAvatar->texture, picture);
    EXPECT_EQ(test->userName->text(), "Ana");
    EXPECT_EQ(test->userScoreRank->text, "Score: Loading... ranked at #2147483647");
}

TEST_F(VaroToolsTestSceneTest, LeavingTheSceneRemovesEveryHandler) {
    ringline::VaroAds* ads = ringline::VaroTools::Ads();
    ringline::VaroSocial* social = ringline::VaroTools::Social();
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(social, nullptr);
    const std::size_t rewarded = ads->onRewardedCompleted.Count();
    const std::size_t identity = social->onUpdatedSocialInformation.Count();
    const std::size_t selection = VaroMenuItemButton::onMenuItemSelected.Count();

    ASSERT_NE(OpenTestScene(), nullptr);
    EXPECT_EQ(ads->onRewardedCompleted.Count(), rewarded + 1);
    EXPECT_EQ(social->onUpdatedSocialInformation.Count(), identity + 1);
    EXPECT_EQ(VaroMenuItemButton::onMenuItemSelected.Count(), selection + 1);

    engine::SceneManager::LoadScene(GAME_SCENE);
    ASSERT_TRUE(AdvanceUntilScene(GAME_SCENE));
    EXPECT_EQ(GameObject::FindObjectOfType<VaroToolsTest>(), nullptr);
    EXPECT_EQ(ads->onRewardedCompleted.Count(), rewarded);
    EXPECT_EQ(social->onUpdatedSocialInformation.Count(), identity);
    EXPECT_EQ(VaroMenuItemButton::onMenuItemSelected.Count(), selection);
    // Nothing of the left scene hears these.
    ads->onRewardedCompleted.Raise(ringline::VaroInAppsCurrencyName::FUEL, 1.0f);
    VaroMenuItemButton::onMenuItemSelected.Raise(Id(1));
    social->onUpdatedSocialInformation.Raise(nullptr, "Nobody");
}

TEST_F(VaroToolsTestSceneTest, ButtonsReachTheServicesAndTheCubeTurns) {
    VaroToolsTest* test = OpenTestScene();
    ASSERT_NE(test, nullptr);
    for (const char* name : {"ShowBannerButton", "HideAdsButton", "InterstitialButton", "RewardedButton",
                             "DashboardButton", "LeaderboardButton", "RateAppButton", "FeedbackButton",
                             "ReloadSceneButton", "RecordButton", "NotificationButton", "MoreGamesButton"}) {
        SCOPED_TRACE(name);
        engine::Button* button = SceneButton(name);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->onClick.Bindings().size(), 1u);
        EXPECT_NE(test->Operations().Find(button->onClick.Bindings()[0].operation), nullptr);
    }
    ringline::VaroAds* ads = ringline::VaroTools::Ads();
    SceneButton("HideAdsButton")->Press();
    EXPECT_FALSE(ads->backFillBanner || ads->networkBanner);
    SceneButton("ShowBannerButton")->Press();
    EXPECT_TRUE(ads->backFillBanner || ads->networkBanner);

    const float before = test->cube->transform().eulerAngles().y;
    Advance(1.0);
    const float turned = std::fmod(test->cube->transform().eulerAngles().y - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, VaroToolsTest::CUBE_TURN_RATE, 0.5f);
}

}  // namespace
}  // namespace content::test
