// The pieces the game's screens are built from in code: placing a rect at one anchor, labels that
// ignore the pointer, sliced panels and captioned buttons. Colours and sizes stay with each screen.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace content {

class UiKit {
  public:
    // Anchors `r` at one point of its parent, `size` big at `position` from it.
    static engine::RectTransform& Place(engine::RectTransform& r, engine::Vec2 anchor, engine::Vec2 position,
                                        engine::Vec2 size);
    // A text `box` big at `pos` from its parent's centre; clicks pass through it.
    static engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, int size,
                               engine::Vec2 pos, engine::Vec2 box, engine::Vec4 color,
                               engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
    // A nine-sliced image of `sprite`, placed as Place does.
    static engine::Image* Sliced(const std::string& name, engine::GameObject* parent,
                                 std::shared_ptr<engine::Sprite> sprite, engine::Vec2 anchor, engine::Vec2 pos,
                                 engine::Vec2 size);
    // A sliced face with a centred caption filling it; the caller binds the click.
    static engine::Button* CaptionButton(const std::string& name, engine::GameObject* parent,
                                         std::shared_ptr<engine::Sprite> face, const std::string& caption,
                                         int fontSize, engine::Vec4 ink, engine::Vec2 anchor, engine::Vec2 pos,
                                         engine::Vec2 size);
};

}  // namespace content
