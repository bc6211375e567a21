// Immediate-mode layout for developer panels, called from OnGUI: an area at a screen rectangle
// (pixels from the top left), buttons stacked in it at full width, labels. Backed by Dear ImGui.
#pragma once

#include <string>

#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"

namespace engine {

struct GuiLayout {
    // Outside a panel frame (no DevPanelSystem running OnGUI) these do nothing and buttons answer false.
    static void BeginArea(Rect screenRect, const GuiStyle& style = {});
    static void EndArea();
    // True in the frame the button is clicked. height 0 uses the text's height.
    static bool Button(const std::string& text, float height = 0.0f);
    static void Label(const std::string& text);
    static void Space(float pixels);
};

}  // namespace engine
