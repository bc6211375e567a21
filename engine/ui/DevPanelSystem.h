// Developer panels with Dear ImGui, drawn after the canvases: calls every behaviour's OnGUI each frame.
// Created on first use (World::Current().Get<DevPanelSystem>()); the render hook draws it with GL.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Rect.h"

struct ImGuiContext;

namespace engine {

class Font;

// Headless it still runs, so panel logic works in tests. Pointers over a panel window go to the panel
// before the canvases.
class DevPanelSystem final : public Subsystem {
  public:
    DevPanelSystem();
    ~DevPanelSystem() override;
    DevPanelSystem(const DevPanelSystem&) = delete;
    DevPanelSystem& operator=(const DevPanelSystem&) = delete;

    // Draws with GL from now on (the render hook calls it in its overlay, context current).
    bool AttachGl(bool gles);
    bool glAttached() const { return gl; }
    // One panel frame: OnGUI of every behaviour, then drawing when GL is attached.
    void RunFrame();
    // Whether a screen point (pixels from the bottom left) is over a panel window of the last frame.
    bool IsOverPanel(Vec2 screen) const;
    // Windows of the last frame in screen pixels from the top left, as ImGui places them.
    const std::vector<Rect>& windows() const { return windowRects; }
    bool drawsInRender = true;

    void Render() override;
    // After the canvases.
    int Order() const override { return 1100; }

  private:
    void Feed(const PointerEvent& e);
    void ApplyInput();

    struct MouseState {
        Vec2 position;
        bool down;
        float wheel;
        bool move;
    };
    ImGuiContext* context = nullptr;
    std::shared_ptr<Font> font;
    std::deque<MouseState> pending;
    MouseState mouse{{-1.0f, -1.0f}, false, 0.0f, false};
    std::vector<Rect> windowRects;
    EventHandle pointerHandle;
    bool gl = false;
    // The GL back end's font texture and shader exist (made on the first frame that draws a panel).
    bool glReady = false;
};

}  // namespace engine
