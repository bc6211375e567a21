// Shows a sprite (or a plain colour) in its rectangle: simple, nine-sliced or filled (horizontal,
// vertical, radial) with a fill amount. HUD dials, needles, buttons, bars and icons are images.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
    RINGLINE_COMPONENT(Image)
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins per method: Horizontal Left/Right; Vertical Bottom/Top; Radial90 the corner
    // BottomLeft, TopLeft, TopRight, BottomRight; Radial180 and Radial360 the edge Bottom, Right, Top, Left.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Right, Top, Left };
    enum class Origin360 { Bottom, Right, Top, Left };

    Image() = default;
    Image(const Image& o) = default;

    std::shared_ptr<Sprite> sprite;
    // Shown instead of sprite while set (button sprite swaps), leaving sprite as it is.
    std::shared_ptr<Sprite> overrideSprite;
    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Sliced images: draw the middle part too.
    bool fillCenter = true;
    // Simple and filled images keep the sprite's proportions inside the rectangle, placed by the pivot.
    bool preserveAspect = false;
    // Sliced images: borders shrink as this grows.
    float pixelsPerUnitMultiplier = 1.0f;

    float fillAmount() const { return fill; }
    // Limited to 0..1.
    void SetFillAmount(float amount);

    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;
    void SetNativeSize() override;
    void PopulateMesh(UiMesh& mesh, float pixelScale) const override;
    std::shared_ptr<Texture> mainTexture() const override;

    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredWidth() const override;
    float preferredHeight() const override;

  private:
    Rect DrawingRect() const;
    void AddSimple(UiMesh& mesh, Rect r, Vec4 c) const;
    void AddSliced(UiMesh& mesh, Rect r, Vec4 c) const;
    void AddFilled(UiMesh& mesh, Rect r, Vec4 c) const;
    void AddRadial(UiMesh& mesh, Rect r, Vec4 c, Vec2 center, float startDeg, float sweepDeg) const;
    Vec4 SpriteUv(Rect normalized) const;

    float fill = 1.0f;
};

}  // namespace engine
