// The scene "VaroToolsTestScene" (build index 3): a turning cube, the service buttons, the advert lamps,
// the player's identity and score, the selectable item list and the reward line, run by VaroToolsTest.
// Only developers open it (ringline --scene VaroToolsTestScene); it reloads itself through the loading scene.
#pragma once

namespace engine {
class GameObject;
}
namespace ringline {
class VaroToolsTest;
}

namespace content {

class VaroToolsTestScene {
  public:
    static constexpr const char* NAME = "VaroToolsTestScene";
    static constexpr int BUILD_INDEX = 3;
    static constexpr const char* ITEM_TEMPLATE_NAME = "MenuItemButtonTemplate";

    static void Build();
    static void Register();

  private:
    static void BuildWorld(ringline::VaroToolsTest& test);
    static void BuildButtons(engine::GameObject& canvas, ringline::VaroToolsTest& test);
    static void BuildLamps(engine::GameObject& canvas, ringline::VaroToolsTest& test);
    static void BuildPlayerPanel(engine::GameObject& canvas, ringline::VaroToolsTest& test);
    static engine::GameObject* BuildItemTemplate();
};

}  // namespace content
