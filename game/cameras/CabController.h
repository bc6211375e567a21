// The cab interior models under the main camera: the cab view shows the locomotive's model, every
// other view and the end of a run hide them all.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ringline {

class CabController : public engine::Behaviour {
    RINGLINE_COMPONENT(CabController)
  public:
    std::vector<engine::Ref<engine::GameObject>> listOfCabs;

    void HideCab();
    // An index outside the list hides every model and logs an error.
    void ShowCab(int index);

    RINGLINE_OPERATIONS(CabController, RINGLINE_OP(CabController, HideCab), RINGLINE_OP(CabController, ShowCab))
};

}  // namespace ringline
