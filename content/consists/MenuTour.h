// The menu camera's drift at the tour viewpoints: ConsistBuilder lays the viewpoints out for it and the
// railway scene sets it on the tour, so each glide ends short of the locomotive.
#pragma once

namespace content {

struct MenuTour {
    // Metres per frame: at most 60 frames x 3 s = 45 m per viewpoint.
    static constexpr float GLIDE_SPEED = 0.25f;
};

}  // namespace content
