#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "services/recording/VaroRecGamePlayButton.h"
#include "tests/services/core/RootRig.h"

namespace ringline::test {
namespace {

using engine::GameObject;

class VaroRecGamePlayTest : public RootRig {
  protected:
    // A laid-out record button, enabled when its object is made active.
    VaroRecGamePlayButton* MakeButton(ButtonStyle style) {
        GameObject* go = GameObject::Create("RecordButton");
        go->SetActive(false);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Button>();
        auto* record = go->AddComponent<VaroRecGamePlayButton>();
        record->ifRecodingNotSupported = style;
        return record;
    }
    static engine::Button& ButtonOf(VaroRecGamePlayButton& record) {
        return *record.GetComponent<engine::Button>();
    }
};

TEST_F(VaroRecGamePlayTest, RootStartHidesTheOverlayAndRecordingIsNeverAvailable) {
    VaroRecGamePlay* recording = VaroTools::RecordGameplay();
    ASSERT_NE(recording, nullptr);
    EXPECT_FALSE(recording->recGamePlayCanvas->activeSelf());
    EXPECT_FALSE(recording->stopButtonFaceCam->activeSelf());
    EXPECT_FALSE(recording->stopButtonScreenOnly->activeSelf());

    recording->ShowRecGamePlay(VaroRecGamePlayPosition::BOTTOM_RIGHT);
    recording->StartRecording();
    EXPECT_FALSE(recording->RecordingAvailable());
    EXPECT_FALSE(recording->IsRecording());
    EXPECT_FALSE(recording->ShowCamPreview());
    EXPECT_FALSE(recording->recGamePlayCanvas->activeSelf());

    // The running time follows the frames' durations.
    const float before = recording->count;
    for (int i = 0; i < 4; ++i) world.Step(0.05f);
    EXPECT_NEAR(recording->count - before, 0.2f, 1e-4f);
}

TEST_F(VaroRecGamePlayTest, StopWithoutARecordingStillShowsTheBanner) {
    VaroAds* ads = VaroTools::Ads();
    ASSERT_NE(ads, nullptr);
    ads->HideBanner();
    ASSERT_FALSE(ads->backFillBanner || ads->networkBanner);
    int shows = 0;
    ads->onBannerShow.Add([&] { ++shows; });
    VaroTools::RecordGameplay()->StopRecording();
    EXPECT_TRUE(ads->backFillBanner || ads->networkBanner);
    EXPECT_EQ(shows, 1);
}

TEST_F(VaroRecGamePlayTest, UnsupportedRecordingHidesOrGreysTheButtonOnEnable) {
    struct Case {
        ButtonStyle style;
        bool visible;
        bool interactable;
    };
    for (Case c :
         {Case{ButtonStyle::HIDE_BUTTON, false, true}, Case{ButtonStyle::DISABLE_BUTTON, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        VaroRecGamePlayButton* record = MakeButton(c.style);
        record->gameObject().SetActive(true);
        EXPECT_EQ(record->gameObject().activeSelf(), c.visible);
        EXPECT_EQ(ButtonOf(*record).interactable(), c.interactable);
        EXPECT_FALSE(record->enabled());
        EXPECT_EQ(ButtonOf(*record).onClick.listenerCount(), 0u);
        // The component is off, so no identity handler is left behind on the service.
        EXPECT_TRUE(VaroTools::Social()->onUpdatedSocialInformation.Empty());
        // A later identity announcement finds nothing to re-evaluate.
        VaroTools::Social()->onUpdatedSocialInformation.Raise(nullptr, "Someone");
        EXPECT_EQ(record->gameObject().activeSelf(), c.visible);
        engine::Object::DestroyImmediate(&record->gameObject());
    }
}

TEST_F(VaroRecGamePlayTest, WithoutASocialServiceTheButtonStaysAsLaidOut) {
    // A root whose template carries no social service.
    engine::Resources::RegisterTemplate(VaroTools::TEMPLATE_PATH, [] {
        GameObject* root = BuildTestRoot();
        engine::Object::DestroyImmediate(root->GetComponent<VaroSocial>());
        return root;
    });
    VaroRecGamePlayButton* record = MakeButton(ButtonStyle::HIDE_BUTTON);
    record->gameObject().SetActive(true);
    ASSERT_NE(VaroTools::Instance(), nullptr);
    EXPECT_EQ(VaroTools::Social(), nullptr);
    EXPECT_TRUE(record->gameObject().activeSelf());
    EXPECT_TRUE(record->enabled());
    EXPECT_TRUE(ButtonOf(*record).interactable());
    EXPECT_EQ(ButtonOf(*record).onClick.listenerCount(), 0u);
}

TEST_F(VaroRecGamePlayTest, AvailableRecordingAddsAClickThatDisablingRemoves) {
    VaroRecGamePlayButton* record = MakeButton(ButtonStyle::HIDE_BUTTON);
    record->SetEnabled(false);
    record->gameObject().SetActive(true);
    record->UpdateButtonState(true);
    EXPECT_TRUE(record->gameObject().activeSelf());
    EXPECT_EQ(ButtonOf(*record).onClick.listenerCount(), 1u);
    ButtonOf(*record).Press();
    EXPECT_FALSE(VaroTools::RecordGameplay()->IsRecording());

    // Enabling asks the device again: unavailable, so the button hides and its click goes.
    record->SetEnabled(true);
    EXPECT_FALSE(record->gameObject().activeSelf());
    EXPECT_EQ(ButtonOf(*record).onClick.listenerCount(), 0u);
}

}  // namespace
}  // namespace ringline::test
