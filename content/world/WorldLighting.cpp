/*
 * Sets the shared RenderSettings and the sun for day or night, and fits fog, far clip and the tree
 * and lamp budget to the device. The two methods set different fields, so neither undoes the other
 * and either can be called again. Camera and budget may be null; the sun is required.
 */
#include "content/world/WorldLighting.h"

#include "content/world/LightAndTreeBudget.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace content {

using engine::RenderSettings;

void WorldLighting::Apply(engine::Light& sun, LightAndTreeBudget* budget, bool night) {
    RenderSettings::fog = true;
    // Both branches set the same fields, so switching either way leaves nothing behind.
    if (!night) {
        RenderSettings::fogColor = {0.74f, 0.82f, 0.90f, 1};
        RenderSettings::ambientLight = {0.40f, 0.42f, 0.46f, 1};
        RenderSettings::skyColor = {0.33f, 0.56f, 0.86f, 1};
        // Matching the fog lets distant ground fade into the sky without an edge.
        RenderSettings::horizonColor = RenderSettings::fogColor;
        sun.transform().SetRotation(engine::Math::Euler(42, -35, 0));
        sun.color = {1.0f, 0.95f, 0.84f, 1};
        sun.intensity = 1.0f;
    } else {
        RenderSettings::fogColor = {0.06f, 0.08f, 0.14f, 1};
        RenderSettings::ambientLight = {0.09f, 0.10f, 0.16f, 1};
        RenderSettings::skyColor = {0.02f, 0.03f, 0.08f, 1};
        RenderSettings::horizonColor = RenderSettings::fogColor;
        // Moonlight: low, cold and weak.
        sun.transform().SetRotation(engine::Math::Euler(30, 150, 0));
        sun.color = {0.55f, 0.62f, 0.85f, 1};
        sun.intensity = 0.22f;
    }
    sun.shadows = true;
    if (budget) {
        budget->night = night;
        // Refresh comes after the new value is stored.
        budget->Refresh();
    }
}

void WorldLighting::SetViewDistance(engine::Camera* camera, LightAndTreeBudget* budget, bool mobile) {
    RenderSettings::fogStartDistance = mobile ? MOBILE_FOG_START : DESKTOP_FOG_START;
    // Fog ends exactly at the far clip, so things are fully fogged before they are cut off.
    RenderSettings::fogEndDistance = mobile ? MOBILE_FAR_CLIP : DESKTOP_FAR_CLIP;
    if (camera) camera->farClipPlane = mobile ? MOBILE_FAR_CLIP : DESKTOP_FAR_CLIP;
    if (budget) {
        budget->treeDistance = mobile ? MOBILE_TREE_DISTANCE : DESKTOP_TREE_DISTANCE;
        budget->maxLamps = mobile ? MOBILE_MAX_LAMPS : DESKTOP_MAX_LAMPS;
        budget->Refresh();
    }
}

}  // namespace content
