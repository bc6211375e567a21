// Start-up of the ad-type front ends: makes the mediation on the service root, gives the network its
// id and bridges the mediation's notifications to the display listeners. VaroAds calls Start once.
#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace ringline {

class VaroAdMediation;
class VaroAdNetwork_VideoNet;

class FrontAds {
  public:
    static inline engine::Ref<VaroAdMediation> mediation;
    // Every front-end operation does nothing (a query answers false) while this is false.
    static inline bool awaked = false;

    // iOS_ID is not used: the network runs with the Android id.
    static void Start(const std::string& iOS_ID, const std::string& ANDROID_ID);
    static void ShowMediationTestSuite() {}

    static void Mediation_OnRewardedCompleted();
    static void Mediation_OnInterstitialCompleted();
    static void Mediation_OnBannerLoaded();
    static void Mediation_OnBannerError();
    static void Mediation_OnFullScreenIncomplete();

    // The adapter the front ends talk to: nullptr before Start or once the mediation is gone.
    static VaroAdNetwork_VideoNet* Network();

    // Tests start each case from a fresh process state.
    static void ResetForTests();
};

}  // namespace ringline
