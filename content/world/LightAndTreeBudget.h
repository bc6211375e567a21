// Keeps the frame cheap on the software path: each pixel pays for every enabled light, and far trees
// are a few pixels of many triangles. Every quarter second this switches on only the lamps near the
// main camera (the nearest few; platform lamps only at night) and draws trees only within the tree
// distance of the view.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace content {

class LightAndTreeBudget final : public engine::Behaviour {
    RINGLINE_COMPONENT(LightAndTreeBudget)
  public:
    static constexpr float REFRESH = 0.25f;

    struct Lamp {
        engine::Ref<engine::Light> light;
        bool nightOnly = false;
    };
    std::vector<Lamp> lamps;
    std::vector<engine::Ref<engine::MeshRenderer>> trees;
    int maxLamps = 6;  // WorldLighting::SetViewDistance sets it per platform
    float lampReach = 90.0f;    // beyond the lamp's own range, from the camera
    float treeDistance = 700.0f;
    bool night = false;

    // Applies the budget now (after a camera jump or a change of day and night).
    void Refresh();
    void Update() override;

  private:
    float sinceRefresh = REFRESH;
};

}  // namespace content
