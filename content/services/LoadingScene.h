// The scene "LoadingScene" (build index 1): a plain background, the game's name, a filled progress
// bar with its percentage, the version line and the hidden featured-game picture, run by
// VaroLoadingScene. VaroTools::LoadScene and the start scene open it.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

class LoadingScene {
  public:
    static constexpr const char* NAME = "LoadingScene";
    static constexpr int BUILD_INDEX = 1;
    // Canvas units at the 1280 x 720 reference.
    static constexpr float BAR_WIDTH = 760.0f;
    static constexpr float BAR_HEIGHT = 28.0f;
    static constexpr float BAR_Y = -150.0f;

    static void Build();
    static void Register();

  private:
    static void BuildCamera();
};

}  // namespace content
