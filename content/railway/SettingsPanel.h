// The settings panel's layout on its own canvas above the menu, the HUD and the pause panel: volume
// and quality sliders, the speed unit, the key map, and a close button.
#pragma once

namespace ringline {
class SettingsPanelController;
}

namespace content {

struct SettingsPanel {
    static ringline::SettingsPanelController* Build();
};

}  // namespace content
