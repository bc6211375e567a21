#include "services/ads/VaroAdsTestGUI.h"

#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "services/ads/VaroMediation.h"

namespace ringline {

VaroAdsTestGUI::Geometry VaroAdsTestGUI::PanelGeometry(int screenWidth, int screenHeight) {
    return {screenWidth / 2, 100, screenWidth / 2 - 20, screenHeight - 20, (screenHeight - 120) / 20 * 3};
}

void VaroAdsTestGUI::Start() {
    engine::Log::Info("VaroMediation VaroAdsTestGUI Start");
    engine::Ref<VaroAdsTestGUI> self(this);
    subscription = VaroMediation::onRewardedFinish.Add([self] {
        if (self) self->onRewardedFinish();
    });
}

void VaroAdsTestGUI::OnDestroy() {
    VaroMediation::onRewardedFinish.Remove(subscription);
}

void VaroAdsTestGUI::OnGUI() {
    const Geometry g = PanelGeometry(engine::Screen::width, engine::Screen::height);
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(g.x), static_cast<float>(g.y)));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(g.width), static_cast<float>(g.height)));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(layout.background.x, layout.background.y,
                                                    layout.background.z, layout.background.w));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(layout.padding.x, layout.padding.y));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("VaroAdsTestGUI", nullptr, flags)) {
        ImGui::SetWindowFontScale(layout.fontScale);
        const ImVec2 button(-1.0f, static_cast<float>(g.buttonHeight));
        if (ImGui::Button("[VAROMEDIATION] - INTERSTITIAL", button)) VaroMediation::ShowInterstitial();
        if (ImGui::Button("[VAROMEDIATION] - REWARDED", button)) VaroMediation::ShowRewarded();
        if (ImGui::Button("[VAROMEDIATION] - BANNER", button)) VaroMediation::ShowBanner();
        if (ImGui::Button("QUIT APPLICATION", button)) engine::Application::Quit();
        ImGui::TextUnformatted(rewarded.c_str());
    }
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

}  // namespace ringline
