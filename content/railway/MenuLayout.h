// The main menu's layout built in code: the locomotive strip, the travel planner with one layout per
// station count (2 to 7), lock markers, the fuel gauge and fuel panel, depart, quit and fuel buttons,
// all bound to the MainMenuController it fills in. Flat shapes, big touch targets.
#pragma once

namespace engine {
class GameObject;
}

namespace ringline {
class MainMenuController;
}

namespace content {

struct MenuLayout {
    static constexpr int MIN_STATIONS = 2;
    static constexpr int MAX_STATIONS = 7;
    // Builds "MainMenu" with the strip entries (each a TrainConfig, created before the controller's
    // object so they have loaded their missions when the menu starts), then "MainMenuController".
    // `settings` is the settings panel's canvas, opened by the menu's settings button.
    static ringline::MainMenuController* Build(engine::GameObject* stopPoints, engine::GameObject* settings);
};

}  // namespace content
