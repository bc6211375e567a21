#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "game/session/VaroBilling.h"
#include "tests/game/session/SessionFixture.h"

namespace ringline::test {
namespace {

using engine::LogLevel;
using engine::Prefs;
constexpr auto FUEL = VaroInAppsCurrencyName::FUEL;
constexpr auto EMPTY = VaroInAppsCurrencyName::EMPTY;

class VaroBillingTest : public SessionFixture {
  protected:
    VaroBilling& ledger = *engine::GameObject::Create("VaroTools")->AddComponent<VaroBilling>();
};

TEST_F(VaroBillingTest, FirstLaunchOfEachBuildVersionTopsTheTankUpOnce) {
    EXPECT_EQ(ledger.GetCurrencyAmount(FUEL), 0.0f);
    ledger.AwakeCustom();
    ReopenPrefs();
    EXPECT_EQ(Prefs::GetFloat("INAPP_PURCHASED_FUEL"), 10.0f);
    EXPECT_EQ(Prefs::GetInt("INAPP_CONSUMABLE_STARTED1.2.3"), 1);
    EXPECT_FALSE(Prefs::HasKey("INAPP_PURCHASED_EMPTY"));

    ledger.SetCurrencyAmount(FUEL, 3);
    ledger.AwakeCustom();
    EXPECT_EQ(ledger.GetCurrencyAmount(FUEL), 3.0f);

    // An older build's marker does not count for this one: 4 + 10 is cut to the capacity.
    Prefs::DeleteKey(VaroBilling::FirstStartKey());
    Prefs::SetInt("INAPP_CONSUMABLE_STARTED1.2.2", 1);
    ledger.SetCurrencyAmount(FUEL, 4);
    ledger.AwakeCustom();
    EXPECT_EQ(ledger.GetCurrencyAmount(FUEL), 10.0f);
    EXPECT_EQ(log.Count(LogLevel::Info), 0u);
}

TEST_F(VaroBillingTest, SetClampsFuelButNotEmptyAndNotifiesWithTheStoredAmount) {
    std::vector<std::pair<VaroInAppsCurrencyName, float>> seen;
    const auto handle = ledger.onUpdateCurrency.Add([&](VaroInAppsCurrencyName c, float a) {
        seen.push_back({c, a});
    });
    ledger.SetCurrencyAmount(FUEL, 25);
    ledger.SetCurrencyAmount(FUEL, -2);
    ledger.SetCurrencyAmount(EMPTY, 250);
    ledger.SetCurrencyAmount(EMPTY, -7);
    EXPECT_EQ(seen, (std::vector<std::pair<VaroInAppsCurrencyName, float>>{
                        {FUEL, 10.0f}, {FUEL, 0.0f}, {EMPTY, 250.0f}, {EMPTY, -7.0f}}));
    ledger.onUpdateCurrency.Remove(handle);
    ledger.SetCurrencyAmount(FUEL, 5);
    EXPECT_EQ(seen.size(), 4u);
    ReopenPrefs();
    EXPECT_EQ(Prefs::GetFloat("INAPP_PURCHASED_FUEL"), 5.0f);
}

TEST_F(VaroBillingTest, AddReturnsTheSumBeforeTheClampAndRefusesNegatives) {
    ledger.SetCurrencyAmount(FUEL, 10);
    EXPECT_EQ(ledger.AddCurrencyAmount(FUEL, 1), 11.0f);
    EXPECT_EQ(ledger.GetCurrencyAmount(FUEL), 10.0f);
    EXPECT_EQ(log.Lines(LogLevel::Info), std::vector<std::string>{"AddCurrencyAmount: FUEL | amount: 1"});

    ledger.SetCurrencyAmount(FUEL, 6);
    EXPECT_EQ(ledger.AddCurrencyAmount(FUEL, -1.5f), 6.0f);
    EXPECT_EQ(ledger.GetCurrencyAmount(FUEL), 6.0f);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>{"AddCurrencyAmount não pode receber valor negativo: -1.5 utilize "
                                       "ExpendCurrencyAmount para gastar uma currency"});
}

TEST_F(VaroBillingTest, ExpendSpendsOnlyWhatTheBalanceCovers) {
    EXPECT_FALSE(ledger.ExpendCurrencyAmount(FUEL, 1));
    EXPECT_EQ(ledger.GetCurrencyAmount(FUEL), 0.0f);
    ledger.SetCurrencyAmount(FUEL, 1);
    EXPECT_TRUE(ledger.ExpendCurrencyAmount(FUEL, 1));
    EXPECT_EQ(ledger.GetCurrencyAmount(FUEL), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (std::vector<std::string>{"ExpendCurrencyAmount: FUEL | amount: 1",
                                        "ExpendCurrencyAmount: FUEL | amount: 1"}));

    ledger.SetCurrencyAmount(FUEL, 3);
    EXPECT_FALSE(ledger.ExpendCurrencyAmount(FUEL, -1));
    EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{"[VaroBilling] Amount negativo: -1"});
    EXPECT_EQ(ledger.GetCurrencyAmount(FUEL), 3.0f);
}

TEST_F(VaroBillingTest, NotANumberNeverReachesTheStore) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ledger.SetCurrencyAmount(FUEL, 4);
    EXPECT_FALSE(ledger.ExpendCurrencyAmount(FUEL, nan));
    EXPECT_EQ(ledger.AddCurrencyAmount(FUEL, nan), 4.0f);
    ledger.SetCurrencyAmount(FUEL, nan);
    EXPECT_EQ(ledger.GetCurrencyAmount(FUEL), 4.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(VaroBillingTest, ANonFiniteStoredAmountReadsAsEmptySoTheFillAndRewardsWorkAgain) {
    for (const float tampered :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(tampered);
        Prefs::DeleteAll();
        Prefs::SetFloat("INAPP_PURCHASED_FUEL", tampered);
        log.Clear();
        EXPECT_EQ(ledger.GetCurrencyAmount(FUEL), 0.0f);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Lines(LogLevel::Error)[0].rfind("[VaroBilling] GetCurrencyAmount: FUEL guardado ", 0),
                  0u);

        ledger.AwakeCustom();
        EXPECT_EQ(Prefs::GetFloat("INAPP_PURCHASED_FUEL"), 10.0f);
        EXPECT_TRUE(ledger.ExpendCurrencyAmount(FUEL, 1));

        Prefs::SetFloat("INAPP_PURCHASED_FUEL", tampered);
        EXPECT_EQ(ledger.AddCurrencyAmount(FUEL, 1), 1.0f);
        EXPECT_EQ(ledger.GetCurrencyAmount(FUEL), 1.0f);
    }
    // Without a capacity an infinity is kept as the largest amount, which reads back as itself.
    ledger.SetCurrencyAmount(EMPTY, std::numeric_limits<float>::infinity());
    EXPECT_EQ(ledger.GetCurrencyAmount(EMPTY), std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace ringline::test
