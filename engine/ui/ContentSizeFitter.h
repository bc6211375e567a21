// Sizes its own rectangle to what its content asks for (minimum or preferred size per axis): texts
// that grow with their words, lists that grow with their rows.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutController.h"

namespace engine {

class ContentSizeFitter final : public Behaviour, public ILayoutController {
    RINGLINE_COMPONENT(ContentSizeFitter)
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter& o) = default;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool controlsSelf() const override { return true; }

  private:
    void Fit(int axis);
};

}  // namespace engine
