#include "engine/ui/gl/UiRenderHook.h"

#include <cstring>
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/DevPanelSystem.h"
#include "engine/ui/UiOpaqueAreas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/gl/UiGlRenderer.h"

namespace engine {

namespace {
constexpr int CANVAS_OVERLAY_ORDER = 0;
constexpr int PANEL_OVERLAY_ORDER = 100;

bool ContextIsGles() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES", 9) == 0;
}
}  // namespace

bool UiRenderHook::Install() {
    RenderSystem* render = RenderSystem::Find();
    if (!render || render->backend() == RenderBackend::Null) return false;
    World& world = World::Current();
    UiSystem& ui = world.Get<UiSystem>();
    DevPanelSystem& panels = world.Get<DevPanelSystem>();
    ui.drawsInRender = false;
    panels.drawsInRender = false;
    // The canvases are laid out and batched before the scene is drawn, so the scene can leave unshaded what
    // they cover opaquely; the overlay then draws that same list.
    struct Cover {
        UiOpaqueAreas areas;
        std::uint64_t builtFrame = ~std::uint64_t{0};
    };
    auto cover = std::make_shared<Cover>();
    render->SetCoverSource([&ui, cover](int width, int height, std::vector<PixelBox>& out) {
        cover->areas.Find(ui.BuildDrawList(), width, height, out);
        cover->builtFrame = static_cast<std::uint64_t>(Time::frameCount);
    });
    // GL objects are made in the first overlay call, when the renderer's context is current.
    render->AddOverlay(
        [&ui, cover, failed = false]() mutable {
            if (failed) return;
            if (!ui.backend()) {
                auto gl = std::make_unique<UiGlRenderer>();
                // Logged once; the canvases stay laid out and usable without pictures.
                if (!gl->Init(ContextIsGles())) {
                    failed = true;
                    return;
                }
                ui.SetBackend(std::move(gl));
            }
            const bool fresh = cover->builtFrame == static_cast<std::uint64_t>(Time::frameCount);
            ui.backend()->Draw(fresh ? ui.drawList() : ui.BuildDrawList());
        },
        CANVAS_OVERLAY_ORDER);
    render->AddOverlay(
        [&panels] {
            if (!panels.glAttached()) panels.AttachGl(ContextIsGles());
            panels.RunFrame();
        },
        PANEL_OVERLAY_ORDER);
    return true;
}

}  // namespace engine
