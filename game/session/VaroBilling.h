// The fuel ledger: named currency amounts kept in the preference store, with a capacity per currency and
// a top-up on the first launch of each build version. The service root holds it and starts it; the menu
// spends fuel and the advert layer grants it.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/session/VaroInAppsCurrencyName.h"

namespace ringline {

class VaroBilling : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroBilling)

  public:
    // Raised after every set with the amount read back from the store.
    engine::Event<VaroInAppsCurrencyName, float> onUpdateCurrency;

    VaroBilling() = default;
    // Subscribers stay with the original.
    VaroBilling(const VaroBilling& other) : Behaviour(other) {}

    // The ledger's start, called by the service root: the first-start fill, once per build version.
    void AwakeCustom();

    float GetCurrencyAmount(VaroInAppsCurrencyName currency) const;
    // Clamps to the currency's capacity, stores, flushes, raises onUpdateCurrency.
    void SetCurrencyAmount(VaroInAppsCurrencyName currency, float amount);
    // Returns the new sum before the capacity clamp; a negative amount is refused.
    float AddCurrencyAmount(VaroInAppsCurrencyName currency, float amount);
    // False, with nothing changed, when the amount is negative or more than the balance.
    bool ExpendCurrencyAmount(VaroInAppsCurrencyName currency, float amount);

    // Fuel holds at most 10; EMPTY has no limit.
    static std::optional<float> Capacity(VaroInAppsCurrencyName currency);
    // What the first launch of a build version adds: fuel 10, EMPTY nothing.
    static std::optional<float> FirstStartFill(VaroInAppsCurrencyName currency);
    static std::string AmountKey(VaroInAppsCurrencyName currency);
    static std::string FirstStartKey();
};

}  // namespace ringline
