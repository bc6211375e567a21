// The pause panel built into each driving HUD: the minimap with pin and arrow, the station list of
// the run (copied from the menu when the panel first opens), a scrolling map and the resume and quit
// buttons. PausePanelBinder adds it to every HUD a locomotive makes.
#pragma once

#include <memory>

#include "content/track/TrackSpline.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace content {

struct PausePanel {
    // Under the HUD's canvas, after its elements, with the controller on the canvas.
    static void Build(engine::GameObject& hudCanvas, const TrackSpline& line, engine::GameObject* settings);
};

class PausePanelBinder : public engine::Behaviour {
    RINGLINE_COMPONENT(PausePanelBinder)
  public:
    std::shared_ptr<const TrackSpline> line;
    engine::Ref<engine::GameObject> settings;  // the settings panel's canvas
    void LateUpdate() override;
};

}  // namespace content
