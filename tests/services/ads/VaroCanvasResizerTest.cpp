#include <gtest/gtest.h>

#include "services/ads/VaroCanvasResizer.h"
#include "tests/services/ads/AdsFacadeRig.h"

namespace ringline::test {
namespace {

class VaroCanvasResizerTest : public AdsFacadeRig {};

// An enabled resizer re-fits on every banner change and once a second; a disabled one stops both, so
// a canvas that is switched off is left as it is.
TEST_F(VaroCanvasResizerTest, DisablingCancelsTheRepeatAndUnsubscribes) {
    ads->AwakeCustom();  // the backfill banner: 64 pixels
    FittedCanvas fitted = MakeCanvas("GameCanvas", 1.0f);
    auto* resizer = fitted.canvas->GetComponent<VaroCanvasResizer>();
    const std::size_t subscribers = ads->onBannerShow.Count();
    ASSERT_TRUE(resizer->IsInvoking("OnBannerShow"));
    ASSERT_EQ(fitted.content->offsetMax().y, -64.0f);

    // Each enabled resizer listens; a change reaches it at once.
    fitted.content->SetOffsetMax({0.0f, 5.0f});
    ads->ShowBanner();
    EXPECT_EQ(fitted.content->offsetMax().y, -64.0f);

    resizer->SetEnabled(false);
    EXPECT_FALSE(resizer->IsInvoking("OnBannerShow"));
    EXPECT_EQ(ads->onBannerShow.Count(), subscribers - 1);
    fitted.content->SetOffsetMax({0.0f, 5.0f});
    ads->HideBanner();
    ads->ShowBanner();
    Advance(2.5);
    EXPECT_EQ(fitted.content->offsetMax().y, 5.0f) << "a disabled resizer changed its canvas";

    // Enabled again: subscribed once more and fitted at once.
    resizer->SetEnabled(true);
    EXPECT_TRUE(resizer->IsInvoking("OnBannerShow"));
    EXPECT_EQ(ads->onBannerShow.Count(), subscribers);
    EXPECT_EQ(fitted.content->offsetMax().y, -64.0f);
}

}  // namespace
}  // namespace ringline::test
