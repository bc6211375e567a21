// Animated props built from the linkage components: three windmills whose rotors follow one master
// wheel, an oil pump in the desert (crank, rod, walking beam and counterweight linked by AnimateAxis,
// AnimateLookAt, AnimateTransmitRotation and ResetEuler), and the factory with its chimney.
#pragma once

#include "content/world/Landscape.h"

namespace engine {
class GameObject;
}

namespace content {

struct PropBuilder {
    // "Props" under `parent`; returns the empty object at the chimney's top where smoke comes out.
    static engine::GameObject* Build(engine::GameObject& parent, const Landscape& land);
};

}  // namespace content
