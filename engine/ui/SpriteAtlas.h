// Packs pictures drawn in code into shared textures (pages) and hands out sprites on them, so that
// a HUD's dials, buttons and icons draw as few batches.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Sprite;
class SpritePainter;
class Texture;

class SpriteAtlas {
  public:
    static constexpr int PAGE_SIZE = 1024;
    static constexpr int PADDING = 2;

    explicit SpriteAtlas(int pageSize = PAGE_SIZE) : pageSize(pageSize) {}

    // pivot 0..1 of the picture, border (left, bottom, right, top) in pixels for sliced images.
    // A picture larger than a page gets a page of its own.
    std::shared_ptr<Sprite> Add(const std::string& name, const SpritePainter& picture,
                                Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                Vec4 border = Vec4(0.0f));
    std::size_t pageCount() const { return pages.size(); }
    const std::shared_ptr<Texture>& page(std::size_t i) const { return pages[i].texture; }

  private:
    struct Page {
        std::shared_ptr<Texture> texture;
        int side = 0;
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };
    bool Place(Page& p, int w, int h, int& x, int& y);
    Page& NewPage(int side);

    int pageSize;
    std::vector<Page> pages;
};

}  // namespace engine
