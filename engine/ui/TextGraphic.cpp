#include "engine/ui/TextGraphic.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TextGraphic::TextGraphic() {
    color = {0.196f, 0.196f, 0.196f, 1.0f};
}

const Font* TextGraphic::activeFont() const {
    if (font) return font.get();
    return Font::Default().get();
}

TextGenerationSettings TextGraphic::LayoutSettings(Vec2 extents, int size) const {
    TextGenerationSettings st;
    st.font = activeFont();
    st.fontSize = static_cast<float>(std::max(size, 0));
    st.alignment = alignment;
    st.lineSpacing = lineSpacing;
    st.horizontalOverflow = horizontalOverflow;
    st.verticalOverflow = verticalOverflow;
    st.extents = extents;
    return st;
}

void TextGraphic::SetNativeSize() {
    RectTransform& r = rectTransform();
    r.SetAnchorMax(r.anchorMin());
    const float w = preferredWidth();
    r.SetSizeDelta({w, r.sizeDelta().y});
    r.SetSizeDelta({w, preferredHeight()});
}

std::shared_ptr<Texture> TextGraphic::mainTexture() const {
    const Font* f = activeFont();
    return f ? f->atlas().texture() : nullptr;
}

}  // namespace engine
