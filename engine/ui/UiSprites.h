// Art the game's UI draws in code (dials, needles, slider parts, rounded buttons and panels, icons),
// packed in one shared atlas so it batches. HUD and menu templates use it; results are cached.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;
class Sprite;
class SpriteAtlas;

enum class UiIcon { Horn, Bell, Camera, Brake, Light, Pause, FuelCan, Lock, Close, Play };

// Sizes are canvas units; pictures are drawn at DENSITY pixels per unit, so they stay sharp on
// canvases scaled up to that factor.
struct DialStyle {
    // Where the scale starts (degrees, counter-clockwise from +x) and how far it runs clockwise.
    float startDeg = 225.0f;
    float sweepDeg = 270.0f;
    int majorTicks = 10;
    int minorPerMajor = 4;
    Vec4 faceBottom{0.05f, 0.06f, 0.08f, 1.0f};
    Vec4 faceTop{0.18f, 0.20f, 0.24f, 1.0f};
    Vec4 bezel{0.72f, 0.75f, 0.79f, 1.0f};
    Vec4 ticks{0.93f, 0.95f, 0.97f, 1.0f};
    // Fraction of the scale from which a red band runs to its end; negative for none.
    float redZoneFrom = -1.0f;
    Vec4 redZone{0.86f, 0.16f, 0.12f, 1.0f};
    // Written beside the major ticks, first to last, when given.
    std::vector<std::string> labels;
};

class UiSprites {
  public:
    static constexpr float DENSITY = 2.0f;

    static SpriteAtlas& atlas();
    // A white square: plain-colour panels that still batch with the other art.
    static std::shared_ptr<Sprite> White();
    // Nine-sliced panel with corner radius, optional border line.
    static std::shared_ptr<Sprite> RoundedRect(float radius, Vec4 fill, Vec4 border = Vec4(0.0f),
                                               float borderWidth = 0.0f);
    // Nine-sliced button face with a vertical gradient and a border line.
    static std::shared_ptr<Sprite> ButtonFace(float radius, Vec4 bottom, Vec4 top, Vec4 border,
                                              float borderWidth = 1.5f);
    static std::shared_ptr<Sprite> Circle(float diameter, Vec4 fill, Vec4 ring = Vec4(0.0f),
                                          float ringWidth = 0.0f);
    static std::shared_ptr<Sprite> Dial(float diameter, const DialStyle& style = {});
    // Points up from its pivot, which is the hub centre (give the image's rectangle the same pivot).
    static std::shared_ptr<Sprite> Needle(float length, float width, Vec4 color);
    // A round-ended bar, nine-sliced along its length.
    static std::shared_ptr<Sprite> SliderTrack(float thickness, Vec4 color);
    static std::shared_ptr<Sprite> SliderHandle(float diameter, Vec4 fill, Vec4 ring);
    static std::shared_ptr<Sprite> Icon(UiIcon icon, float size, Vec4 color);
    // One sprite per character, named by its decimal code ("65" draws A), sized to the glyph's advance
    // and the font's line, baseline at the font's descent: sprite fonts made from a TrueType font.
    static std::vector<std::shared_ptr<Sprite>> FontGlyphs(const Font& font, float size,
                                                           const std::u32string& chars, Vec4 color);

    // Drops the cache (tests); sprites already handed out stay valid.
    static void ClearCache();
};

}  // namespace engine
