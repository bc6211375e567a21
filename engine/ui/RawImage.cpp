#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float RawImage::preferredWidth() const {
    return texture ? texture->width() * uvRect.width : 0.0f;
}

float RawImage::preferredHeight() const {
    return texture ? texture->height() * uvRect.height : 0.0f;
}

void RawImage::SetNativeSize() {
    if (!texture) return;
    RectTransform& r = rectTransform();
    r.SetAnchorMax(r.anchorMin());
    r.SetSizeDelta({preferredWidth(), preferredHeight()});
}

void RawImage::PopulateMesh(UiMesh& mesh, float) const {
    Rect r = rectTransform().rect();
    if (r.width <= 0 || r.height <= 0) return;
    mesh.AddQuad(r, {uvRect.x, 1.0f - uvRect.yMax(), uvRect.xMax(), 1.0f - uvRect.y}, drawColor());
}

}  // namespace engine
