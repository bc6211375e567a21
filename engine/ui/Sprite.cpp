#include "engine/ui/Sprite.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, Vec4 border) {
    auto s = std::make_shared<Sprite>();
    if (texture) {
        Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        rect = rect.Intersect(whole);
    }
    s->tex = std::move(texture);
    s->area = rect;
    s->pivotPixels = pivot * rect.size();
    s->ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->borderPixels = glm::max(border, Vec4(0.0f));
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    Rect whole;
    if (texture) whole = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole);
}

Vec2 Sprite::NativeSize(float referencePixelsPerUnit) const {
    return area.size() * (referencePixelsPerUnit / ppu);
}

Vec4 Sprite::UvOf(Rect n) const {
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    float x0 = area.x + n.x * area.width, x1 = area.x + n.xMax() * area.width;
    float y0 = area.y + n.y * area.height, y1 = area.y + n.yMax() * area.height;
    // Rows are stored top first, so a height measured from the bottom turns into 1 - v.
    return {x0 / w, 1.0f - y1 / h, x1 / w, 1.0f - y0 / h};
}

}  // namespace engine
