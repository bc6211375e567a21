#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "engine/platform/Screen.h"
#include "services/ads/VaroAdsTestGUI.h"
#include "tests/services/ads/AdsFacadeRig.h"

namespace ringline::test {
namespace {

using Geometry = VaroAdsTestGUI::Geometry;

TEST(VaroAdsTestGUIGeometry, AreaOnTheRightHalfAndButtonsOfWholeTwentieths) {
    EXPECT_EQ(VaroAdsTestGUI::PanelGeometry(1080, 1920), (Geometry{540, 100, 520, 1900, 270}));
    // (1930 - 120) / 20 drops the remainder: the same buttons.
    EXPECT_EQ(VaroAdsTestGUI::PanelGeometry(1080, 1930), (Geometry{540, 100, 520, 1910, 270}));
    EXPECT_EQ(VaroAdsTestGUI::PanelGeometry(1281, 720), (Geometry{640, 100, 620, 700, 90}));
}

// A real immediate-mode frame: the panel's window sits where the geometry says, and its buttons
// reach the advert hooks.
class VaroAdsTestGUITest : public AdsFacadeRig {
  protected:
    VaroAdsTestGUITest() {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        unsigned char* pixels;
        int w, h;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        io.DisplaySize = ImVec2(1080, 1920);
        io.DeltaTime = 1.0f / 60.0f;
    }
    ~VaroAdsTestGUITest() override { ImGui::DestroyContext(context); }

    void GuiFrame(ImVec2 mouse, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        world.CallOnGUI();
        ImGui::Render();
    }

    ImGuiContext* context;
};

TEST_F(VaroAdsTestGUITest, PanelIsPlacedByTheGeometryAndItsRewardedButtonAsksForAVideo) {
    ads->AwakeCustom();
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<VaroAdsTestGUI>();
    world.Step(0.02f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "VaroMediation VaroAdsTestGUI Start"));
    EXPECT_EQ(panel->rewarded, "waiting rewarded to finish...");

    GuiFrame({0, 0}, false);
    ImGuiWindow* window = ImGui::FindWindowByName("VaroAdsTestGUI");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Pos.x, 540.0f);
    EXPECT_EQ(window->Pos.y, 100.0f);
    EXPECT_EQ(window->Size.x, 520.0f);
    EXPECT_EQ(window->Size.y, 1900.0f);

    // The second button: below the padding, the first button and one item spacing.
    const ImVec2 onRewarded(600.0f, 100.0f + panel->layout.padding.y + 270.0f + 4.0f + 135.0f);
    GuiFrame(onRewarded, false);
    GuiFrame(onRewarded, true);
    GuiFrame(onRewarded, false);
    EXPECT_TRUE(ads->interstitialCanvas->gameObject().activeSelf()) << "nothing ready: the fallback screen";

    VaroMediation::RewardedFinished(false);
    EXPECT_EQ(panel->rewarded, "RECEIVED REWARDED COMPLETED");
}

}  // namespace
}  // namespace ringline::test
