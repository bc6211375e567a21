#include "engine/ui/GuiLayout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
int areaCounter = 0;
int areaFrame = -1;
int openAreas = 0;

bool InFrame() {
    return GImGui && GImGui->WithinFrameScope;
}

ImVec4 Im(Vec4 c) {
    return ImVec4(c.x, c.y, c.z, c.w);
}
}  // namespace

void GuiLayout::BeginArea(Rect r, const GuiStyle& style) {
    if (!InFrame()) return;
    if (areaFrame != GImGui->FrameCount) {
        areaFrame = GImGui->FrameCount;
        areaCounter = 0;
        openAreas = 0;
    }
    std::string name = "##area" + std::to_string(areaCounter++);
    ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
    ImGui::SetNextWindowSize(ImVec2(r.width, r.height));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, Im(style.background));
    ImGui::PushStyleColor(ImGuiCol_Text, Im(style.text));
    ImGui::PushStyleColor(ImGuiCol_Button, Im(style.button));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Im(style.buttonHovered));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, Im(style.buttonActive));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(style.padding, style.padding));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(style.spacing, style.spacing));
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::SetWindowFontScale(style.textScale);
    ++openAreas;
}

void GuiLayout::EndArea() {
    if (!InFrame() || openAreas <= 0) return;
    --openAreas;
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(5);
}

bool GuiLayout::Button(const std::string& text, float height) {
    if (!InFrame()) return false;
    return ImGui::Button(text.c_str(), ImVec2(-FLT_MIN, height));
}

void GuiLayout::Label(const std::string& text) {
    if (!InFrame()) return;
    ImGui::TextWrapped("%s", text.c_str());
}

void GuiLayout::Space(float pixels) {
    if (!InFrame()) return;
    ImGui::Dummy(ImVec2(0.0f, pixels));
}

}  // namespace engine
