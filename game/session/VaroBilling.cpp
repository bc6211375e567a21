#include "game/session/VaroBilling.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "services/buildconfig/VaroBuildConfig.h"

namespace ringline {
namespace {

constexpr std::array<VaroInAppsCurrencyName, 2> CURRENCIES = {VaroInAppsCurrencyName::EMPTY,
                                                              VaroInAppsCurrencyName::FUEL};

// A float's default text: the shortest form that reads back the same, so 1 prints as "1".
std::string Text(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

void VaroBilling::AwakeCustom() {
    const std::string marker = FirstStartKey();
    if (engine::Prefs::HasKey(marker)) return;
    engine::Prefs::SetInt(marker, 1);
    for (VaroInAppsCurrencyName currency : CURRENCIES) {
        if (const auto fill = FirstStartFill(currency))
            SetCurrencyAmount(currency, GetCurrencyAmount(currency) + *fill);
    }
    engine::Prefs::Save();
}

float VaroBilling::GetCurrencyAmount(VaroInAppsCurrencyName currency) const {
    const float stored = engine::Prefs::GetFloat(AmountKey(currency));
    // Sets never store a non-finite amount; one in the store was put there by hand and would stick
    // (NaN fails every balance check), so it counts as empty until the next set replaces it.
    if (!std::isfinite(stored)) {
        engine::Log::Error("[VaroBilling] GetCurrencyAmount: " + CurrencyName(currency) + " guardado " +
                           Text(stored) + " lido como 0");
        return 0.0f;
    }
    return stored;
}

void VaroBilling::SetCurrencyAmount(VaroInAppsCurrencyName currency, float amount) {
    // A NaN would stick in the store and compare false against every balance check.
    if (std::isnan(amount)) {
        engine::Log::Error("[VaroBilling] SetCurrencyAmount: " + CurrencyName(currency) + " recusou NaN");
        return;
    }
    // The store keeps finite amounts only (a read treats anything else as tampering); an unlimited
    // currency has no capacity to cut an infinity to, so it stops at the largest float.
    if (std::isinf(amount) && !Capacity(currency))
        amount = std::copysign(std::numeric_limits<float>::max(), amount);
    if (const auto capacity = Capacity(currency)) amount = std::clamp(amount, 0.0f, *capacity);
    engine::Prefs::SetFloat(AmountKey(currency), amount);
    engine::Prefs::Save();
    if (!onUpdateCurrency.Empty()) onUpdateCurrency.Raise(currency, GetCurrencyAmount(currency));
}

float VaroBilling::AddCurrencyAmount(VaroInAppsCurrencyName currency, float amount) {
    engine::Log::Info("AddCurrencyAmount: " + CurrencyName(currency) + " | amount: " + Text(amount));
    const float current = GetCurrencyAmount(currency);
    if (!(amount >= 0.0f)) {
        engine::Log::Error("AddCurrencyAmount não pode receber valor negativo: " + Text(amount) +
                           " utilize ExpendCurrencyAmount para gastar uma currency");
        return current;
    }
    float sum = current + amount;
    if (sum < current) sum = std::numeric_limits<float>::max();
    SetCurrencyAmount(currency, sum);
    return sum;
}

bool VaroBilling::ExpendCurrencyAmount(VaroInAppsCurrencyName currency, float amount) {
    engine::Log::Info("ExpendCurrencyAmount: " + CurrencyName(currency) + " | amount: " + Text(amount));
    if (!(amount >= 0.0f)) {
        engine::Log::Error("[VaroBilling] Amount negativo: " + Text(amount));
        return false;
    }
    const float current = GetCurrencyAmount(currency);
    if (!(current - amount >= 0.0f)) return false;
    SetCurrencyAmount(currency, current - amount);
    return true;
}

std::optional<float> VaroBilling::Capacity(VaroInAppsCurrencyName currency) {
    if (currency == VaroInAppsCurrencyName::FUEL) return 10.0f;
    return std::nullopt;
}

std::optional<float> VaroBilling::FirstStartFill(VaroInAppsCurrencyName currency) {
    if (currency == VaroInAppsCurrencyName::FUEL) return 10.0f;
    return std::nullopt;
}

std::string VaroBilling::AmountKey(VaroInAppsCurrencyName currency) {
    return "INAPP_PURCHASED_" + CurrencyName(currency);
}

std::string VaroBilling::FirstStartKey() {
    return "INAPP_CONSUMABLE_STARTED" + std::string(VaroBuildConfig::BUILD_VERSION);
}

}  // namespace ringline
