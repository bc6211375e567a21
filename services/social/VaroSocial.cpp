#include "services/social/VaroSocial.h"

#include "engine/prefs/Prefs.h"

namespace ringline {

void VaroSocial::AwakeCustom() {
    if (engine::Prefs::GetInt(SPEND_PROBABILITY_KEY) == 1) spendProbability = true;
}

}  // namespace ringline
