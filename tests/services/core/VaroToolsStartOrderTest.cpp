#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "RootRig.h"

namespace ringline::test {
namespace {

// Which services had started at one moment of the root's start.
struct Started {
    bool ads, ledger, recording, social;
    bool operator==(const Started&) const = default;
};

// Calls back when its object is hidden: the recording service hides its overlay when it starts.
class HiddenProbe : public engine::Behaviour {
    RINGLINE_COMPONENT(HiddenProbe)
  public:
    std::function<void()> onHidden;
    void OnDisable() override {
        if (onHidden) onHidden();
    }
};

class VaroToolsStartOrderTest : public RootRig {};

// The root starts its services in a fixed order: advert façade, fuel ledger, recording, social.
// Each service's start is caught where it shows and the others are read at that moment.
TEST_F(VaroToolsStartOrderTest, ServicesStartAdsThenLedgerThenRecordingThenSocial) {
    engine::Prefs::SetInt(VaroSocial::SPEND_PROBABILITY_KEY, 1);  // the social start sets its flag from it
    // The root laid out as the template does, with the probes in place before the root wakes (at the
    // end of the build, as a copy of the template would).
    // The overlay the recording start hides is awake already, so its probe hears it go.
    engine::GameObject* overlay = engine::GameObject::Create("RecGamePlayCanvas");
    auto* probe = overlay->AddComponent<HiddenProbe>();
    world.BeginBuild();
    engine::GameObject* object = engine::GameObject::Create("Services");
    auto* ads = object->AddComponent<VaroAds>();
    auto* ledger = object->AddComponent<VaroBilling>();
    auto* notifications = object->AddComponent<VaroLocalNotification>();
    auto* recording = object->AddComponent<VaroRecGamePlay>();
    auto* social = object->AddComponent<VaroSocial>();
    recording->recGamePlayCanvas = overlay;
    auto now = [&] {
        return Started{FrontAds::awaked, ledger->GetCurrencyAmount(VaroInAppsCurrencyName::FUEL) > 0,
                       !recording->recGamePlayCanvas->activeSelf(), social->spendProbability};
    };
    std::optional<Started> atLedger, atRecording;
    // The ledger's first start fills the tank and announces it; the recording start hides its overlay.
    ledger->onUpdateCurrency.Add([&](VaroInAppsCurrencyName, float) {
        if (!atLedger) atLedger = now();
    });
    probe->onHidden = [&] {
        if (!atRecording) atRecording = now();
    };
    auto* root = object->AddComponent<VaroTools>();
    root->_Ads = ads;
    root->_FuelLedger = ledger;
    root->_LocalNotification = notifications;
    root->_RecordGameplay = recording;
    root->_Social = social;
    world.EndBuild();  // the root wakes and starts the services
    ASSERT_EQ(VaroTools::Instance(), root);
    ASSERT_TRUE(atLedger);
    ASSERT_TRUE(atRecording);
    EXPECT_EQ(*atLedger, (Started{true, true, false, false}));
    EXPECT_EQ(*atRecording, (Started{true, true, true, false}));
    EXPECT_TRUE(social->spendProbability);
}

}  // namespace
}  // namespace ringline::test
