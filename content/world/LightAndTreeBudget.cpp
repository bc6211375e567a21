/*
 * Switches lamps and trees by their distance from the main camera. Update counts unscaled time and
 * calls Refresh when the interval is up; a direct call to Refresh restarts that count.
 */
#include "content/world/LightAndTreeBudget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace content {

void LightAndTreeBudget::Update() {
    sinceRefresh += engine::Time::unscaledDeltaTime;
    if (sinceRefresh >= REFRESH) Refresh();
}

void LightAndTreeBudget::Refresh() {
    sinceRefresh = 0;
    const engine::Camera* camera = engine::Camera::main();
    // Without a camera, lamps and trees keep their state until the next refresh.
    if (!camera) return;
    const engine::Vec3 eye = camera->transform().position();
    std::vector<std::pair<float, engine::Light*>> near;
    for (const Lamp& lamp : lamps) {
        engine::Light* light = lamp.light.get();
        if (!light) continue;
        const float d = glm::length(light->transform().position() - eye);
        if ((!lamp.nightOnly || night) && d < light->range + lampReach) near.emplace_back(d, light);
        else if (light->enabled()) light->SetEnabled(false);
    }
    // Nearest first, so when more than maxLamps are in reach it is the farthest that go dark.
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < near.size(); ++i) {
        const bool on = static_cast<int>(i) < maxLamps;
        if (near[i].second->enabled() != on) near[i].second->SetEnabled(on);
    }
    const float far2 = treeDistance * treeDistance;
    for (const auto& tree : trees) {
        if (!tree) continue;
        const engine::Vec3 d = tree->transform().position() - eye;
        // Measured in plan, so camera height does not matter here, unlike for the lamps.
        const bool on = d.x * d.x + d.z * d.z < far2;
        if (tree->enabled() != on) tree->SetEnabled(on);
    }
}

}  // namespace content
