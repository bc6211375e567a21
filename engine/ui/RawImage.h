// Shows a whole texture (or a window of it) without a sprite: map pictures whose window scrolls,
// pictures made at run time. The window is in 0..1 texture units from the bottom left and may repeat.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class RawImage : public Graphic {
    RINGLINE_COMPONENT(RawImage)
  public:
    RawImage() = default;
    RawImage(const RawImage& o) = default;

    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void SetNativeSize() override;
    void PopulateMesh(UiMesh& mesh, float pixelScale) const override;
    std::shared_ptr<Texture> mainTexture() const override { return texture; }
    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredWidth() const override;
    float preferredHeight() const override;
};

}  // namespace engine
