#include "game/menus/VaroMinimap2.h"

#include "engine/ui/RawImage.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/VaroMinimapPause.h"
#include "services/ads/VaroMediation.h"

namespace ringline {

using namespace engine;

Vec2 VaroMinimap2::WindowCorner(Vec3 world, Vec2 offset, Vec2 size) {
    return {0.5f - (world.x + offset.x) / size.x, 0.5f - (world.z + offset.y) / size.y};
}

void VaroMinimap2::Start() {
    terrainSize = {2500, 2500};
    if (map) minimapPosition = map->uvRect;
    sum = {118, 280};
}

void VaroMinimap2::OnEnable() { StartCoroutine(Refresh()); }

Routine VaroMinimap2::Refresh() {
    for (;;) {
        co_await WaitForSecondsRealtime{REFRESH};
        MapUpdate();
    }
}

void VaroMinimap2::MapUpdate() {
    if (!player) {
        if (auto* engine = GameObject::FindObjectOfType<TrainEngine>()) player = &engine->gameObject();
        return;
    }
    const Transform& t = player->transform();
    const Vec2 corner = WindowCorner(t.position(), sum, terrainSize);
    if (map) map->uvRect = Rect(corner.x, corner.y, minimapPosition.width, minimapPosition.height);
    angle = {0, 0, VaroMinimapPause::ArrowAngle(t.eulerAngles().y)};
    if (trainArrow) trainArrow->transform().SetLocalEulerAngles(angle);
}

void VaroMinimap2::PauseGame() { VaroMediation::PauseGame(); }

void VaroMinimap2::ResumeGame() { VaroMediation::ResumeGame(); }

}  // namespace ringline
