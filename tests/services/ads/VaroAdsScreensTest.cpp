#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ads/VideoNetOverlay.h"
#include "tests/services/ads/AdsFacadeRig.h"

namespace ringline::test {
namespace {

// Lowest and highest screen row (pixels from the bottom) and left and right edges of a rectangle.
struct Span {
    float bottom, top, left, right;
};
Span ScreenSpan(const engine::RectTransform& rect) {
    engine::Vec3 c[4];
    rect.GetWorldCorners(c);
    Span s{c[0].y, c[0].y, c[0].x, c[0].x};
    for (const auto& p : c) {
        s.bottom = std::min(s.bottom, p.y), s.top = std::max(s.top, p.y);
        s.left = std::min(s.left, p.x), s.right = std::max(s.right, p.x);
    }
    return s;
}

class VaroAdsScreensTest : public AdsFacadeRig {
  protected:
    engine::RectTransform& RectOf(engine::GameObject& o) { return *o.GetComponent<engine::RectTransform>(); }
};

TEST_F(VaroAdsScreensTest, TheBackfillStripIs64PixelsAtTheTopAndTheContentStartsBelowIt) {
    FittedCanvas fitted = MakeCanvas("GameCanvas", 1.5f);
    ads->AwakeCustom();
    world.Step(0.02f);

    const Span strip = ScreenSpan(*ads->bannerBackground);
    EXPECT_NEAR(strip.top, 480.0f, 0.01f);
    EXPECT_NEAR(strip.bottom, 480.0f - 64.0f, 0.01f);
    EXPECT_NEAR(strip.left, 0.0f, 0.01f);
    EXPECT_NEAR(strip.right, 320.0f, 0.01f);

    engine::RectTransform& backFill = RectOf(*ads->backFillQuillon);
    const Span picture = ScreenSpan(backFill);
    EXPECT_NEAR(picture.bottom, strip.bottom, 0.01f);
    EXPECT_NEAR(picture.top, strip.top, 0.01f);
    EXPECT_GT(backFill.WorldMatrix()[1][1], 0.0f) << "the backfill picture reads the right way up";

    EXPECT_NEAR(ScreenSpan(*fitted.content).top, 480.0f - 64.0f, 0.01f);
    EXPECT_NEAR(ScreenSpan(*fitted.content).bottom, 0.0f, 0.01f);
}

TEST_F(VaroAdsScreensTest, TheNetworkBannerIsDrawnWhereTheClientPutsItAndTheStripMatchesIt) {
    FittedCanvas fitted = MakeCanvas("GameCanvas", 2.0f);
    StartAndWaitUntilReady();
    ads->ShowBanner();
    Advance(0.3);
    ASSERT_TRUE(client.bannerVisible());

    auto* overlay = engine::GameObject::Find("VaroTools/VideoNetCanvas")->GetComponent<VideoNetOverlay>();
    ASSERT_TRUE(overlay->banner->gameObject().activeSelf());
    const engine::ScreenRect r = client.bannerRect();
    const Span banner = ScreenSpan(*overlay->banner);
    EXPECT_NEAR(banner.top, 480.0f - r.y, 0.01f);
    EXPECT_NEAR(banner.bottom, 480.0f - r.y - r.height, 0.01f);
    EXPECT_NEAR(banner.left, static_cast<float>(r.x), 0.01f);
    EXPECT_EQ(r.height, 100);

    EXPECT_NEAR(ScreenSpan(*ads->bannerBackground).bottom, 380.0f, 0.01f);
    EXPECT_NEAR(ScreenSpan(*fitted.content).top, 380.0f, 0.01f);
    EXPECT_FALSE(ads->backFillQuillon->activeSelf());

    ads->HideBanner();
    world.Step(0.02f);
    EXPECT_FALSE(overlay->banner->gameObject().activeSelf());
    EXPECT_NEAR(ScreenSpan(*fitted.content).top, 480.0f, 0.01f);
}

TEST_F(VaroAdsScreensTest, TheFullScreenAdvertShowsItsCountdownAndClosesOnlyAtTheEnd) {
    StartAndWaitUntilReady();
    ads->ShowFullAd(VaroInAppsCurrencyName::FUEL, 1);
    Advance(0.3);
    auto* overlay = engine::GameObject::Find("VaroTools/VideoNetCanvas")->GetComponent<VideoNetOverlay>();
    ASSERT_TRUE(overlay->advert->activeSelf());
    const Span screen = ScreenSpan(*overlay->advert->GetComponent<engine::RectTransform>());
    EXPECT_NEAR(screen.top - screen.bottom, 480.0f, 0.01f);
    EXPECT_NEAR(screen.right - screen.left, 320.0f, 0.01f);
    EXPECT_NE(overlay->countdown->text.find("5 s"), std::string::npos) << overlay->countdown->text;
    EXPECT_FALSE(overlay->closeButton->interactable());
    // Until it works, the close control shows the seconds left, dimmed, instead of an X.
    EXPECT_EQ(overlay->closeLabel->text, "5");
    EXPECT_LT(overlay->closeFace->color.w, 0.6f);
    overlay->closeButton->Press();
    Advance(0.1);
    EXPECT_TRUE(overlay->advert->activeSelf()) << "the dimmed control does not close the advert";

    Advance(1.9);
    EXPECT_NE(overlay->countdown->text.find("3 s"), std::string::npos) << overlay->countdown->text;
    EXPECT_EQ(overlay->closeLabel->text, "3");
    Advance(3.0);
    EXPECT_TRUE(overlay->closeButton->interactable());
    EXPECT_EQ(overlay->closeLabel->text, "X");
    EXPECT_EQ(overlay->closeFace->color.w, 1.0f);
    overlay->closeButton->Press();
    Advance(0.1);
    EXPECT_FALSE(overlay->advert->activeSelf());
    EXPECT_EQ(ledger->GetCurrencyAmount(VaroInAppsCurrencyName::FUEL), 1.0f);
}

TEST_F(VaroAdsScreensTest, ASkippableAdvertCountsDownToItsSkipAndItsXSkipsIt) {
    client.config().placements[1].skipAfter = 2.0;
    StartAndWaitUntilReady();
    ads->ShowFullAd(VaroInAppsCurrencyName::FUEL, 1);
    Advance(0.3);
    auto* overlay = engine::GameObject::Find("VaroTools/VideoNetCanvas")->GetComponent<VideoNetOverlay>();
    ASSERT_TRUE(overlay->advert->activeSelf());
    EXPECT_EQ(overlay->closeLabel->text, "2");
    Advance(2.0);
    EXPECT_EQ(overlay->closeLabel->text, "X");
    EXPECT_NE(overlay->countdown->text.find("you can skip it"), std::string::npos) << overlay->countdown->text;
    overlay->closeButton->Press();
    Advance(0.1);
    EXPECT_FALSE(overlay->advert->activeSelf());
    EXPECT_EQ(ledger->GetCurrencyAmount(VaroInAppsCurrencyName::FUEL), 0.0f) << "a skipped advert earns nothing";
}

}  // namespace
}  // namespace ringline::test
