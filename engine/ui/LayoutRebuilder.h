// Runs layout over a tree of UI objects (sizes children first, rectangles parents first, horizontal
// before vertical). The UI system runs it every frame; code that reads results at once calls it.
#pragma once

namespace engine {

class RectTransform;

struct LayoutRebuilder {
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
