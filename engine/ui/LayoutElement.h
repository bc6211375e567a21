// Overrides the sizes an object reports to its parent's layout group, or takes it out of the layout.
// Templates add it where a child needs a fixed or flexible share of a row or column.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class LayoutElement final : public Behaviour, public ILayoutElement {
    RINGLINE_COMPONENT(LayoutElement)
  public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement& o) = default;

    bool ignoreLayout = false;
    int priority = 1;

    // A negative value unsets the property, leaving it to the object's other elements.
    void SetMinWidth(float v) { values[0] = v; }
    void SetMinHeight(float v) { values[1] = v; }
    void SetPreferredWidth(float v) { values[2] = v; }
    void SetPreferredHeight(float v) { values[3] = v; }
    void SetFlexibleWidth(float v) { values[4] = v; }
    void SetFlexibleHeight(float v) { values[5] = v; }

    float minWidth() const override { return values[0]; }
    float minHeight() const override { return values[1]; }
    float preferredWidth() const override { return values[2]; }
    float preferredHeight() const override { return values[3]; }
    float flexibleWidth() const override { return values[4]; }
    float flexibleHeight() const override { return values[5]; }
    int layoutPriority() const override { return priority; }

  private:
    float values[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
};

}  // namespace engine
