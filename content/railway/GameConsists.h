// The consist templates as the game scene drives them: each is the shared consist template with a
// derailment check on every vehicle body and the camera pivot "PivotMenuCameras" over the cab.
#pragma once

namespace content {

struct GameConsists {
    // Registers the shared templates afresh and wraps each; safe to call again.
    static void Register();
};

}  // namespace content
