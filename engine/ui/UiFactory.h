// Builds common UI objects in code with sensible defaults (canvas, rectangle, image, text, button,
// slider, scroll view). Templates, the demo scene and tests use it; the results stay editable.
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
class RichText;
class ScrollRect;
class Slider;
class Sprite;
class Text;

struct UiFactory {
    // A screen overlay canvas scaling with the screen from referenceResolution.
    static GameObject* CreateCanvas(const std::string& name, Vec2 referenceResolution = {1280.0f, 720.0f},
                                    float matchWidthOrHeight = 0.5f, int sortingOrder = 0);
    // A rectangle anchored at one point of its parent (anchor 0..1), placed by its pivot.
    static RectTransform* CreateRect(const std::string& name, GameObject* parent, Vec2 anchor = {0.5f, 0.5f},
                                     Vec2 position = {0.0f, 0.0f}, Vec2 size = {100.0f, 100.0f});
    // A rectangle filling its parent, inset by margin on every side.
    static RectTransform* CreateStretched(const std::string& name, GameObject* parent, float margin = 0.0f);
    static Image* CreateImage(const std::string& name, GameObject* parent, std::shared_ptr<Sprite> sprite,
                              Vec4 color = {1, 1, 1, 1});
    static Text* CreateText(const std::string& name, GameObject* parent, const std::string& text,
                            int fontSize = 24, TextAnchor alignment = TextAnchor::MiddleCenter,
                            Vec4 color = {1, 1, 1, 1});
    // The same with style tags in the text.
    static RichText* CreateRichText(const std::string& name, GameObject* parent, const std::string& text,
                                    int fontSize = 24, TextAnchor alignment = TextAnchor::MiddleCenter,
                                    Vec4 color = {1, 1, 1, 1});
    // A rounded button with a centred label child named "Text".
    static Button* CreateButton(const std::string& name, GameObject* parent, const std::string& label,
                                Vec2 size = {200.0f, 56.0f});
    // Children "Background", "Fill Area/Fill" and "Handle Slide Area/Handle", left to right.
    static Slider* CreateSlider(const std::string& name, GameObject* parent, Vec2 size = {320.0f, 40.0f},
                                float minValue = 0.0f, float maxValue = 1.0f);
    // Children "Viewport" (clipping) and "Viewport/Content" (a row or column that grows with its children).
    static ScrollRect* CreateScrollView(const std::string& name, GameObject* parent, Vec2 size,
                                        bool horizontal, float spacing = 8.0f);
};

}  // namespace engine
