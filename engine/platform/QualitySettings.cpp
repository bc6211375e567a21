#include "engine/platform/QualitySettings.h"

#include <algorithm>

#include "engine/platform/Application.h"

namespace engine {

const std::array<QualityLevel, 7>& QualitySettings::Levels() {
    static const std::array<QualityLevel, 7> levels{{
        {"Very Low", 0, 0.0f, 0.0f, 1, 0.4f, 2, true, true, 0.7f},
        {"Low", 0, 20.0f, 0.0f, 1, 0.55f, 1, true, true, 0.7f},
        {"Medium", 0, 40.0f, 0.0f, 1, 0.7f, 1, false, true, 0.7f},
        {"High", 2, 70.0f, 0.0f, 2, 0.85f, 0, false, true, 0.7f},
        {"Very High", 4, 100.0f, 0.0f, 2, 1.0f, 0, false, true, 0.7f},
        {"Ultra", 4, 150.0f, 0.0f, 2, 1.0f, 0, false, true, 0.7f},
        {"Max", 8, 200.0f, 70.0f, 4, 1.0f, 0, false, false, 1.0f},
    }};
    return levels;
}

float QualitySettings::ShadowDistance() {
    return Application::isMobilePlatform() ? Current().handheldShadowDistance : Current().shadowDistance;
}

int QualitySettings::LocalLightLimit() {
    return Application::isMobilePlatform() ? Current().handheldLocalLights : -1;
}

bool QualitySettings::VertexLighting() {
    return Application::isMobilePlatform() ? Current().handheldVertexLighting : Current().vertexLighting;
}

float QualitySettings::RenderScale() {
    const float s = Application::isMobilePlatform() ? Current().handheldRenderScale : 1.0f;
    return s > 0.0f && s < 1.0f ? s : 1.0f;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensive) {
    level = std::clamp(index, 0, 6);
    lastApplyExpensive = applyExpensive;
    // Changing the sample count rebuilds the render targets, so it waits for an expensive apply.
    if (applyExpensive) antiAliasing = Levels()[level].antiAliasing;
    changed().Raise(level);
}

Event<int>& QualitySettings::changed() {
    static Event<int> event;
    return event;
}

}  // namespace engine
