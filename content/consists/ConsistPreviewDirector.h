// Runs the preview scene once the consist has set itself up: picks the camera view, shows the HUD,
// switches the lights and, when asked, releases the safe brake and opens the throttle.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace content {

class ConsistPreviewDirector final : public engine::Behaviour {
    RINGLINE_COMPONENT(ConsistPreviewDirector)
  public:
    std::string view = "outside";
    bool hud = false;
    float throttle = 0.0f;
    bool lights = false;
    std::vector<engine::Ref<engine::GameObject>> cabs;

    void Update() override;

  private:
    void Apply();
    bool applied = false;
};

}  // namespace content
