#include "game/locomotive/FollowCameraRecenter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/cameras/SmoothFollow3D.h"

namespace ringline {

using namespace engine;

void FollowCameraRecenter::OnButtonCenterCameraDown() {
    Camera* cam = Camera::main();
    if (!cam) return;
    auto* follow = cam->GetComponent<SmoothFollow3D>();
    // Only the chase views follow; the fixed views have nothing to re-centre.
    if (follow && follow->enabled()) follow->SnapBehindTarget();
}

}  // namespace ringline
