// The EngineDemo camera's fixed viewpoints: RINGLINE_DEMO_VIEW=N picks the first one (for screenshots),
// V or Tab steps to the next while it runs, and a caption names the view shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace content {

class EngineDemoViews final : public engine::Behaviour {
    RINGLINE_COMPONENT(EngineDemoViews)
  public:
    static constexpr const char* VIEW_VARIABLE = "RINGLINE_DEMO_VIEW";

    struct View {
        std::string name;
        engine::Vec3 eye;
        engine::Vec3 target;
    };
    std::vector<View> views;
    engine::Ref<engine::Text> caption;

    // The view the variable names; 0 when unset, and 0 with a logged error when it is not a view number.
    static int RequestedView(int viewCount);
    void Show(int index);
    int current() const { return shown; }

    void Start() override;
    void Update() override;

  private:
    int shown = 0;
};

}  // namespace content
