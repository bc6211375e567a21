// Every frame, once its local yaw passes 180 degrees, scales its local Euler angles axis by axis
// (a factor of 0 zeroes that angle): keeps a swinging part from winding round.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace ringline {

class ResetEuler final : public engine::Behaviour {
    RINGLINE_COMPONENT(ResetEuler)
  public:
    engine::Vec3 axisToReset{0, 0, 0};

    void Update() override;
};

}  // namespace ringline
