// The scene "StartScene" (build index 0), the first of the run: the permission component with its
// three dialogs (ask, open the settings, warning) and the publishing record's loader. It moves on to
// "LoadingScene" before its first frame.
#pragma once

namespace engine {
class GameObject;
}
namespace ringline {
class VaroAndroidPermissions;
}

namespace content {

class StartScene {
  public:
    static constexpr const char* NAME = "StartScene";
    static constexpr int BUILD_INDEX = 0;

    static void Build();
    static void Register();

  private:
    static engine::GameObject* Dialog(engine::GameObject* canvas, const char* name, const char* message,
                                      const char* buttonLabel, ringline::VaroAndroidPermissions* target,
                                      const char* operation);
};

}  // namespace content
