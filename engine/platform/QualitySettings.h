// Graphics quality: seven named levels (0..6) and the settings the renderer honours.
// The loading screen picks a level; the renderer reads the current values every frame.
#pragma once

#include <array>
#include <string>

#include "engine/core/Event.h"

namespace engine {

struct QualityLevel {
    std::string name;
    int antiAliasing;         // MSAA samples: 0, 2, 4 or 8
    float shadowDistance;     // metres
    // On phones and tablets: the shadow pass redraws its casters whenever the view moves, which a
    // handheld's fill rate cannot pay for at the levels the loading screen picks there.
    float handheldShadowDistance;
    // On phones and tablets: point and spot lights on one object (the strongest near the eye); each costs
    // every pixel of the object.
    int handheldLocalLights;
    float drawDistanceScale;  // multiplies camera far clip
    int textureLimit;         // 0 full size, 1 half, 2 quarter
    // Light unshadowed objects per vertex instead of per pixel (flat faces look the same, a software
    // rasteriser shades each pixel at a fraction of the cost); the handheld value applies on phones and tablets.
    bool vertexLighting;
    bool handheldVertexLighting;
    // On phones and tablets: the 3D scene is drawn at this fraction of the screen's width and height and
    // scaled up (the interface stays at full size); pixel fill is most of a handheld frame.
    float handheldRenderScale;
};

class QualitySettings {
  public:
    static const std::array<QualityLevel, 7>& Levels();
    static int GetQualityLevel() { return level; }
    // Out-of-range levels are clamped. Without applyExpensive the anti-aliasing stays as it is
    // (changing it rebuilds render targets); the other values follow the level at once.
    static void SetQualityLevel(int index, bool applyExpensive = true);
    static const QualityLevel& Current() { return Levels()[level]; }
    // The current level's shadow distance on this platform (the handheld one on phones and tablets).
    static float ShadowDistance();
    // Point and spot lights one object may get on this platform; -1 for no limit beyond the renderer's own.
    static int LocalLightLimit();
    // Whether the current level lights per vertex on this platform.
    static bool VertexLighting();
    // The fraction of the screen's size the 3D scene is drawn at on this platform (1 for full size).
    static float RenderScale();
    // Follows the level; the loading screen may turn it off afterwards on some platforms.
    static inline int antiAliasing = 2;
    static inline int vSyncCount = 1;
    static inline bool lastApplyExpensive = true;
    static Event<int>& changed();

    // Level 6 is the automatic level: the loading screen replaces it by a level picked from the device.
    // The app starts a run on it; the engine itself starts on the fallback level.
    static constexpr int AUTOMATIC_LEVEL = 6;
    static constexpr int FALLBACK_LEVEL = 3;

  private:
    static inline int level = FALLBACK_LEVEL;
};

}  // namespace engine
