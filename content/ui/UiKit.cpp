#include "content/ui/UiKit.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace content {

using namespace engine;

RectTransform& UiKit::Place(RectTransform& r, Vec2 anchor, Vec2 position, Vec2 size) {
    r.SetAnchors(anchor, anchor);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(position);
    return r;
}

Text* UiKit::Label(const std::string& name, GameObject* parent, const std::string& text, int size, Vec2 pos, Vec2 box,
                   Vec4 color, TextAnchor align) {
    Text* t = UiFactory::CreateText(name, parent, text, size, align, color);
    t->rectTransform().SetSizeDelta(box);
    t->rectTransform().SetAnchoredPosition(pos);
    t->raycastTarget = false;
    return t;
}

Image* UiKit::Sliced(const std::string& name, GameObject* parent, std::shared_ptr<Sprite> sprite, Vec2 anchor,
                     Vec2 pos, Vec2 size) {
    Image* image = UiFactory::CreateImage(name, parent, std::move(sprite));
    image->type = Image::Type::Sliced;
    Place(image->rectTransform(), anchor, pos, size);
    return image;
}

Button* UiKit::CaptionButton(const std::string& name, GameObject* parent, std::shared_ptr<Sprite> face,
                             const std::string& caption, int fontSize, Vec4 ink, Vec2 anchor, Vec2 pos, Vec2 size) {
    Image* image = Sliced(name, parent, std::move(face), anchor, pos, size);
    Label("Text", &image->gameObject(), caption, fontSize, {0, 0}, size, ink);
    auto* b = image->gameObject().AddComponent<Button>();
    b->targetGraphic = image;
    return b;
}

}  // namespace content
