// Something that sets rectangles during layout: groups set their children, size fitters their own
// rectangle. The layout pass calls it parents first, horizontal pass before vertical pass.
#pragma once

namespace engine {

class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Self controllers run before the other controllers of the same object.
    virtual bool controlsSelf() const { return false; }
};

}  // namespace engine
