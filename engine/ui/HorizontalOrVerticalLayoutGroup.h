// Shared algorithm of the row and column groups: children along the main axis with spacing, sized
// between minimum and preferred size, surplus shared by flexible children, aligned across.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Without size control children keep their sizes and only move.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& o) = default;

    float spacing = 0.0f;
    // Children count as flexible (at least 1), sharing the surplus or spreading across the group.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // The group sets the children's sizes (from their layout sizes), not only their positions.
    bool childControlWidth = true;
    bool childControlHeight = true;

  protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

}  // namespace engine
