// Builds a consist template from its design: the "Convoy" root with the vehicles as direct children,
// each a rigid body with its body collider, wheel contacts (two under a "Stabilizer" parent), bogies
// and wheel sets, rail guide, couplings to the vehicle ahead, the locomotive's drive, sounds,
// headlights, camera pivots and tour viewpoints.
#pragma once

#include "content/consists/ConsistDesign.h"

namespace engine {
class GameObject;
}

namespace content {

class ConsistBuilder {
  public:
    // Object names the game relies on.
    static constexpr const char* ROOT_TAG = "Convoy";
    static constexpr const char* BODY_COLLIDER = "Body";  // DerailDetection sits on these objects
    static constexpr const char* LOCOMOTIVE_TAG = "Locomotive";
    static constexpr const char* CENTER_OF_MASS = "CenterOfMass";
    static constexpr const char* PIVOT = "PivotMenuCameras";
    static constexpr const char* HEADLIGHT = "Headlight";

    static constexpr float COUPLER_GAP = 1.0f;
    static constexpr float COUPLER_HEIGHT = 1.0f;
    // Sideways freedom of a coupling each way: long cars entering a curve without a spiral need it.
    static constexpr float LATERAL_PLAY = 0.35f;
    static constexpr float SUSPENSION_TRAVEL = 0.15f;
    static constexpr float STATIC_DEFLECTION = 0.05f;
    static constexpr float ADHESION = 0.35f;

    // At the origin, vehicles one behind the other along -Z from the locomotive at z = 0.
    static engine::GameObject* Build(const ConsistDesign& design);
    // Where vehicle i's centre sits behind the locomotive's centre (m, along the track).
    static float OffsetBehindLead(const ConsistDesign& design, int vehicle);
};

}  // namespace content
