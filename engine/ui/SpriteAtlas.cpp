#include "engine/ui/SpriteAtlas.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpritePainter.h"

namespace engine {

SpriteAtlas::Page& SpriteAtlas::NewPage(int side) {
    Page p;
    p.side = side;
    p.texture = std::make_shared<Texture>(
        side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 0));
    p.texture->name = "SpriteAtlas" + std::to_string(pages.size());
    p.texture->filter = Texture::Filter::Bilinear;
    p.texture->wrap = Texture::Wrap::Clamp;
    pages.push_back(std::move(p));
    return pages.back();
}

bool SpriteAtlas::Place(Page& p, int w, int h, int& x, int& y) {
    if (w > p.side || h > p.side) return false;
    if (p.shelfX + w > p.side) {
        p.shelfY += p.shelfH;
        p.shelfX = 0;
        p.shelfH = 0;
    }
    if (p.shelfY + h > p.side) return false;
    x = p.shelfX;
    y = p.shelfY;
    p.shelfX += w;
    p.shelfH = std::max(p.shelfH, h);
    return true;
}

std::shared_ptr<Sprite> SpriteAtlas::Add(const std::string& name, const SpritePainter& picture, Vec2 pivot,
                                         float pixelsPerUnit, Vec4 border) {
    const int w = picture.width() + 2 * PADDING, h = picture.height() + 2 * PADDING;
    Page* page = nullptr;
    int x = 0, y = 0;
    for (auto& p : pages)
        if (Place(p, w, h, x, y)) {
            page = &p;
            break;
        }
    if (!page) {
        page = &NewPage(std::max(pageSize, std::max(w, h)));
        Place(*page, w, h, x, y);
    }
    // Texture rows run from the top; the shelf position counts from the top too.
    std::vector<std::uint8_t> rgba = picture.ToRgba();
    auto& dst = page->texture->MutablePixels();
    for (int row = 0; row < picture.height(); ++row)
        std::copy_n(
            rgba.begin() + static_cast<std::ptrdiff_t>(row) * picture.width() * 4, picture.width() * 4,
            dst.begin() + (static_cast<std::ptrdiff_t>(y + PADDING + row) * page->side + x + PADDING) * 4);
    page->texture->MarkChanged();
    // Sprite rectangles count from the texture's bottom.
    float bottom = static_cast<float>(page->side - (y + PADDING + picture.height()));
    auto sprite = Sprite::Create(page->texture,
                                 {static_cast<float>(x + PADDING), bottom,
                                  static_cast<float>(picture.width()), static_cast<float>(picture.height())},
                                 pivot, pixelsPerUnit, border);
    sprite->name = name;
    return sprite;
}

}  // namespace engine
