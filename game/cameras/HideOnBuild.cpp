/*
 * Deactivates its object on waking unless the application reports a debug build.
 */
#include "game/cameras/HideOnBuild.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"

namespace ringline {

void HideOnBuild::Awake() {
    if (!engine::Application::isDebugBuild) gameObject().SetActive(false);
}

}  // namespace ringline
