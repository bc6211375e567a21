// A scrolling minimap: the map picture's texture window slides under a fixed heading arrow. Like the
// pause map it refreshes on real time, so it keeps up while the game is paused.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {
class RawImage;
}

namespace ringline {

class VaroMinimap2 : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroMinimap2)
  public:
    engine::Ref<engine::Transform> playerPin;
    engine::Ref<engine::RawImage> map;
    engine::Ref<engine::GameObject> trainArrow;
    engine::Vec2 terrainSize{0};
    engine::Ref<engine::GameObject> player;
    engine::Rect minimapPosition;
    engine::Vec2 w2mReturn{0};
    engine::Vec2 sum{0};
    engine::Vec3 angle{0};

    static constexpr float REFRESH = 0.2f;

    void Start() override;
    void OnEnable() override;
    void MapUpdate();
    void PauseGame();
    void ResumeGame();

    // The window's corner for a world point.
    static engine::Vec2 WindowCorner(engine::Vec3 world, engine::Vec2 sum, engine::Vec2 terrainSize);

    RINGLINE_OPERATIONS(VaroMinimap2, RINGLINE_OP(VaroMinimap2, MapUpdate), RINGLINE_OP(VaroMinimap2, PauseGame),
                        RINGLINE_OP(VaroMinimap2, ResumeGame))

  private:
    engine::Routine Refresh();
};

}  // namespace ringline
