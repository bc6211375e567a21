/*
 * Passes the question on to the engine's application layer.
 */
#include "game/locomotive/DevicePlatform.h"

#include "engine/platform/Application.h"

namespace ringline {

bool DevicePlatform::IsMobile() { return engine::Application::isMobilePlatform(); }

}  // namespace ringline
