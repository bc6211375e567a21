// The resource template "VaroTools": the service root with its five services, the advert screens
// (banner canvas, backfill banner, fallback screen, the network's overlay) and the hidden recording
// overlay. VaroTools::Instance instantiates it on first use.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

class VaroToolsTemplate {
  public:
    static engine::GameObject* Build();
    static void Register();

  private:
    static void BuildRecordingOverlay(engine::GameObject& root);
};

}  // namespace content
