// Reads the layout sizes of an object from all its live layout elements (highest priority wins,
// the largest value among equals). Layout groups and size fitters call it for their children.
#pragma once

namespace engine {

class Component;
class ILayoutElement;
class RectTransform;

struct LayoutUtility {
    static float GetMinSize(const RectTransform& rect, int axis);
    // Never below the minimum size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // Out of its parent's layout: an enabled LayoutElement with ignoreLayout.
    static bool IgnoresLayout(const RectTransform& rect);
    // A component counts when it is live (active object, enabled behaviour).
    static bool IsLive(const Component& component);
};

}  // namespace engine
