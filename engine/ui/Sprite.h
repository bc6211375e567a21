// A region of a texture shown by images: its rectangle in the texture, pivot, pixels per unit and the
// border that sliced images keep unscaled. Made from atlases of code-drawn art or from whole textures.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Texture;

class Sprite {
  public:
    // rect is in texture pixels from the texture's bottom-left corner; pivot is 0..1 of the rect;
    // border is (left, bottom, right, top) in pixels. A rect outside the texture is clipped to it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          Vec4 border = Vec4(0.0f));
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    std::string name;

    const std::shared_ptr<Texture>& texture() const { return tex; }
    Rect rect() const { return area; }
    Rect textureRect() const { return area; }
    // In pixels from the rect's bottom-left corner.
    Vec2 pivot() const { return pivotPixels; }
    float pixelsPerUnit() const { return ppu; }
    Vec4 border() const { return borderPixels; }
    // Size in canvas units at the canvas's reference pixels per unit.
    Vec2 NativeSize(float referencePixelsPerUnit = 100.0f) const;
    // Texture window (left, top, right, bottom) for a part of the rect given as 0..1 of it (y up).
    Vec4 UvOf(Rect normalized) const;
    Vec4 uv() const { return UvOf({0, 0, 1, 1}); }

  private:
    std::shared_ptr<Texture> tex;
    Rect area;
    Vec2 pivotPixels{0.0f};
    float ppu = 100.0f;
    Vec4 borderPixels{0.0f};
};

}  // namespace engine
