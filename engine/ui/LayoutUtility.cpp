#include "engine/ui/LayoutUtility.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
template <class F>
float Property(const RectTransform& rect, F get, float fallback) {
    float best = fallback;
    int bestPriority = 0;
    bool found = false;
    const RectTransform::Parts& parts = rect.parts();
    for (std::size_t i = 0; i < parts.elements.size(); ++i) {
        if (!LayoutUtility::IsLive(*parts.elementOwners[i])) continue;
        const ILayoutElement& e = *parts.elements[i];
        float v = get(e);
        if (v < 0.0f) continue;
        int p = e.layoutPriority();
        if (!found || p > bestPriority) {
            best = v;
            bestPriority = p;
            found = true;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}
}  // namespace

bool LayoutUtility::IsLive(const Component& c) {
    if (!c.isLive()) return false;
    if (const Behaviour* b = const_cast<Component&>(c).AsBehaviour()) return b->enabled();
    return true;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float min = GetMinSize(rect, axis);
    float pref = axis == 0 ? Property(
                                 rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                           : Property(
                                 rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    return std::max(min, pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (Component* owner : rect.parts().elementOwners)
        if (auto* e = dynamic_cast<LayoutElement*>(owner); e && e->enabled() && e->ignoreLayout) return true;
    return false;
}

}  // namespace engine
