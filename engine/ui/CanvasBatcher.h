// Turns a canvas's visible graphics into draw-list commands: meshes moved to the screen (or world),
// neighbours with the same texture, clip and projection merged into one command.
#pragma once

#include <vector>

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Canvas;

struct CanvasBatcher {
    static void Append(UiDrawList& list, Canvas& canvas, const std::vector<UiSystem::DrawnGraphic>& graphics);
};

}  // namespace engine
