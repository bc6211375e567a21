// What an object offers to the layout of its parent: minimum, preferred and flexible sizes per axis.
// Images and texts report their content; layout groups their children; LayoutElement overrides them.
#pragma once

namespace engine {

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    // Called children first before the sizes are read (horizontal pass, then vertical pass).
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // A negative value leaves the property to the object's other elements.
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    // Among several elements of one object the highest priority that sets a property wins.
    virtual int layoutPriority() const { return 0; }
};

}  // namespace engine
