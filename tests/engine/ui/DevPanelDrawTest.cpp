// Developer panels make their GL font texture on the first frame that draws a panel; that frame's
// commands were recorded before the texture existed and must still sample it (fills read its white pixel).
#include <imgui.h>

#include "engine/core/Behaviour.h"
#include "engine/render/ScreenCapture.h"
#include "tests/engine/ui/OffscreenUiScene.h"

namespace engine::test {
namespace {

// One panel with a button over the whole frame, from the second frame on.
class ButtonPanel : public Behaviour {
    RINGLINE_COMPONENT(ButtonPanel)
  public:
    int frames = 0;
    void OnGUI() override {
        if (++frames < 2) return;
        ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(64, 64), ImGuiCond_Always);
        ImGui::Begin("Panel", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::Button("Go", ImVec2(-1, -1));
        ImGui::End();
    }
};

using DevPanelDrawTest = OffscreenUiScene;

TEST_F(DevPanelDrawTest, FirstDrawnPanelFrameSamplesTheFontTexture) {
    GameObject::Create("Panels")->AddComponent<ButtonPanel>();
    const Vec4 blue{0, 0, 1, 1};
    int drawn = 0;
    for (int frame = 1; frame <= 4; ++frame) {
        world.Step(1.0f / 60.0f);
        const std::optional<PixelImage> img = ScreenCapture::Capture();
        ASSERT_TRUE(img.has_value());
        const Vec4 c = img->Center();
        if (c == blue) {
            EXPECT_EQ(drawn, 0) << "the panel went away in frame " << frame;
            continue;
        }
        ++drawn;
        // The button's translucent blue over the window's dark grey; an unsampled texture leaves black.
        EXPECT_GT(c.z, 0.2f) << "frame " << frame << ", panel frame " << drawn;
        EXPECT_GT(c.y, 0.1f) << "frame " << frame << ", panel frame " << drawn;
    }
    EXPECT_GE(drawn, 2);
}

}  // namespace
}  // namespace engine::test
