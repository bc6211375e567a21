// How the advert subsystem reaches the service root (its object, the façade, the fuel ledger, the spender
// flag) without depending on it: the root installs the accessors when it starts, tests their own.
#pragma once

#include <functional>

namespace engine {
class GameObject;
}

namespace ringline {

class VaroAds;
class VaroBilling;

class VaroAdsHost {
  public:
    struct Accessors {
        std::function<engine::GameObject*()> rootObject;
        std::function<VaroAds*()> ads;
        std::function<VaroBilling*()> fuelLedger;
        std::function<bool()> spendProbability;
    };

    static void Install(Accessors accessors) { installed() = std::move(accessors); }
    static void Clear() { installed() = {}; }

    // nullptr (or false) for what the root has not installed.
    static engine::GameObject* RootObject() {
        return installed().rootObject ? installed().rootObject() : nullptr;
    }
    static VaroAds* Ads() { return installed().ads ? installed().ads() : nullptr; }
    static VaroBilling* FuelLedger() { return installed().fuelLedger ? installed().fuelLedger() : nullptr; }
    static bool SpendProbability() { return installed().spendProbability && installed().spendProbability(); }

  private:
    static Accessors& installed() {
        static Accessors accessors;
        return accessors;
    }
};

}  // namespace ringline
