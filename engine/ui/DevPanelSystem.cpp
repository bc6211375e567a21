#include "engine/ui/DevPanelSystem.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {
// Keeps ImGui's current context pointed at ours while a call runs, restoring any other one after.
class ContextScope {
  public:
    explicit ContextScope(ImGuiContext* c) : previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(c);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }

  private:
    ImGuiContext* previous;
};

void LogRecovery(void*, const char* fmt, ...) {
    char buf[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    Log::Error(std::string("DevPanelSystem: a panel left its layout open: ") + buf);
}
}  // namespace

DevPanelSystem::DevPanelSystem() {
    context = ImGui::CreateContext();
    ContextScope scope(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Sharp text at the screen's density instead of the small built-in bitmap font.
    float px = 16.0f * std::max(1.0f, Screen::dpi / 96.0f);
    if ((font = Font::Default())) {
        // ImGui reads the font file's bytes in place (it does not own them and never writes to them), so
        // the loaded font is held rather than copied.
        ImFontConfig cfg;
        cfg.FontDataOwnedByAtlas = false;
        auto* bytes = const_cast<std::uint8_t*>(font->bytes().data());
        io.Fonts->AddFontFromMemoryTTF(bytes, static_cast<int>(font->bytes().size()), px, &cfg);
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // The glyphs' places are what panel frames need; the picture itself is made again (from the font's
    // bytes, still held) when the GL back end first needs its texture.
    io.Fonts->ClearTexData();
    EventSystem& events = World::Current().Get<EventSystem>();
    pointerHandle = events.dispatched().Add([this](const PointerEvent& e) { Feed(e); });
    events.panelHitTest = [this](Vec2 p) { return IsOverPanel(p); };
}

DevPanelSystem::~DevPanelSystem() {
    ContextScope scope(context);
    if (gl) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context);
}

bool DevPanelSystem::AttachGl(bool gles) {
    if (gl) return true;
    ContextScope scope(context);
    gl = ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
    if (!gl) Log::Error("DevPanelSystem: the GL back end of the panels did not start");
    return gl;
}

void DevPanelSystem::Feed(const PointerEvent& e) {
    // ImGui has one mouse: the mouse, or the first finger on a touch screen.
    if (e.pointerId != -1 && e.pointerId != 0) return;
    Vec2 p{e.position.x, static_cast<float>(Screen::height) - e.position.y};
    const MouseState& last = pending.empty() ? mouse : pending.back();
    switch (e.kind) {
        case PointerEvent::Kind::Down:
            pending.push_back({p, true, 0.0f, false});
            break;
        case PointerEvent::Kind::Up:
            pending.push_back({p, false, 0.0f, false});
            break;
        case PointerEvent::Kind::Cancel:
            pending.push_back({last.position, false, 0.0f, false});
            break;
        case PointerEvent::Kind::Move:
            // ImGui takes one state per frame: moves in a row fold into one.
            if (!pending.empty() && pending.back().move)
                pending.back().position = p;
            else
                pending.push_back({p, last.down, 0.0f, true});
            break;
        case PointerEvent::Kind::Scroll:
            pending.push_back({p, last.down, e.scrollDelta.y, false});
            break;
    }
}

void DevPanelSystem::ApplyInput() {
    ImGuiIO& io = ImGui::GetIO();
    io.MouseWheel = 0.0f;
    if (!pending.empty()) {
        mouse = pending.front();
        pending.pop_front();
    }
    io.MousePos = ImVec2(mouse.position.x, mouse.position.y);
    io.MouseDown[0] = mouse.down;
    io.MouseWheel = mouse.wheel;
    mouse.wheel = 0.0f;
}

void DevPanelSystem::RunFrame() {
    ContextScope scope(context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(Screen::width, 1)),
                            static_cast<float>(std::max(Screen::height, 1)));
    io.DeltaTime = std::max(Time::unscaledDeltaTime, 1.0f / 1000.0f);
    ApplyInput();
    if (glReady) ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    World::Current().CallOnGUI();
    ImGui::ErrorCheckEndFrameRecover(LogRecovery, nullptr);
    ImGui::Render();
    windowRects.clear();
    for (ImGuiWindow* w : GImGui->Windows) {
        if (!w->Active || (w->Flags & ImGuiWindowFlags_ChildWindow)) continue;
        if (std::strncmp(w->Name, "Debug##Default", 14) == 0) continue;
        windowRects.push_back({w->Pos.x, w->Pos.y, w->Size.x, w->Size.y});
    }
    ImDrawData* data = ImGui::GetDrawData();
    if (!gl || !data || data->TotalVtxCount == 0) return;
    if (!glReady) {
        // The back end's font texture and shader are made on the first frame with something to draw: the
        // game mostly runs with no panel open, and at phone density the font picture is several MB.
        ImGui_ImplOpenGL3_NewFrame();
        glReady = true;
        // This frame's commands were recorded before the font texture had a name.
        for (int i = 0; i < data->CmdListsCount; ++i)
            for (ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
                if (!cmd.TextureId) cmd.TextureId = io.Fonts->TexID;
        // The GL holds the picture now.
        io.Fonts->ClearTexData();
    }
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

bool DevPanelSystem::IsOverPanel(Vec2 screen) const {
    Vec2 p{screen.x, static_cast<float>(Screen::height) - screen.y};
    for (const Rect& r : windowRects)
        if (r.Contains(p)) return true;
    return false;
}

void DevPanelSystem::Render() {
    if (drawsInRender) RunFrame();
}

}  // namespace engine
