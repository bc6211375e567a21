#include "game/world/WayPoint.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace ringline {

void WayPoint::Start() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
}

}  // namespace ringline
