// The social and leaderboard service on the service root. So far it holds what the root's start and the
// advert pacing need: the likely-spender flag read from the preferences. The root calls AwakeCustom.
#pragma once

#include "engine/core/Behaviour.h"

namespace ringline {

class VaroSocial : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroSocial)

  public:
    static constexpr const char* SPEND_PROBABILITY_KEY = "VAROSOCIAL_SPEND_PROBABILITY";

    // The player is marked as a likely spender; no interstitial advert is shown while it is set.
    bool spendProbability = false;

    VaroSocial() = default;
    VaroSocial(const VaroSocial& other) : Behaviour(other) {}

    // Start-up, called once by the service root: only a stored 1 marks a likely spender.
    void AwakeCustom();
};

}  // namespace ringline
