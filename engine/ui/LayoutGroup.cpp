#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& LayoutGroup::rect() const {
    if (auto* r = GetComponent<RectTransform>()) return *r;
    return *gameObject().AddComponent<RectTransform>();
}

void LayoutGroup::CollectChildren() {
    children.clear();
    for (Transform* t : transform().Children()) {
        GameObject& go = t->gameObject();
        if (!go.activeInHierarchy()) continue;
        auto* r = go.GetComponent<RectTransform>();
        if (!r || LayoutUtility::IgnoresLayout(*r)) continue;
        children.push_back(r);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin[axis] = min;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return AnchorFraction(childAlignment)[axis];
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    float available = rect().rect().size()[axis];
    float surplus = available - (requiredSpaceWithoutPadding + pad);
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    if (size < 0.0f) size = child.sizeDelta()[axis];
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

}  // namespace engine
