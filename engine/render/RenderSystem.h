// The world's renderer: starts a back end (window, offscreen EGL or null), keeps the enabled cameras,
// lights and mesh renderers, and each frame draws the 3D scene (below the screen's resolution and scaled up
// when the quality level asks), then the overlays (canvases, developer panels) in order at full size, then
// presents. The app calls Init; components register themselves when enabled.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderOptions.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Camera;
class GlRenderer;
class GraphicsContext;
class Light;
class MeshRenderer;
class RenderTarget;
class Texture;
class Window;

class RenderSystem final : public Subsystem {
  public:
    using OverlayId = std::uint64_t;

    RenderSystem();
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The current world's render system, nullptr if nothing has used one.
    static RenderSystem* Find();

    // Starts the back end with a framebuffer of width x height and writes that size into Screen.
    // A failure is logged and returns false; the system then stays on the null back end.
    bool Init(RenderBackend backend, int width, int height, const RenderOptions& options = {});
    void Shutdown();
    RenderBackend backend() const { return active; }
    // The desktop window, nullptr for other back ends.
    Window* window() const { return windowContext; }
    int width() const;
    int height() const;
    // GL_RENDERER and GL_VERSION, or "null".
    std::string rendererName() const;
    std::string versionName() const;

    // Instanced drawing of opaque objects that share mesh and material (on by default).
    void SetBatching(bool on) { batchingOn = on; }
    bool batching() const { return batchingOn; }
    const RenderStats& stats() const { return lastStats; }
    std::uint64_t framesRendered() const { return frames; }
    // Frames the back end has presented and the GL has completed; 0 for the null back end.
    std::uint64_t framesFinished() const;

    // Drawn after the 3D scene, lower order first, then in the order added. Not called by the null back end.
    OverlayId AddOverlay(std::function<void()> draw, int order = 0);
    void RemoveOverlay(OverlayId id);
    // Asked once a frame before the scene is drawn: the screen boxes the overlays will cover with opaque
    // pixels, in screen pixels. The cameras that draw to the screen leave them unshaded (they would be painted
    // over); a scene drawn below the screen's size gets them scaled to its own pixels.
    using CoverSource = std::function<void(int screenWidth, int screenHeight, std::vector<PixelBox>& out)>;
    void SetCoverSource(CoverSource source) { coverSource = std::move(source); }
    // GL name of a texture for overlay drawing (uploaded on demand); 0 without GL.
    unsigned TextureId(const std::shared_ptr<Texture>& texture);

    // The last finished frame; false without GL or before the first frame.
    bool ReadPixels(PixelImage& out);
    // The last picture a camera drew into a render-target texture (Texture::RenderTarget), for one-off
    // renders kept on the CPU; false without GL or for another kind of texture.
    bool ReadTexture(const std::shared_ptr<Texture>& target, PixelImage& out);
    // Written once the current frame is drawn (or at once if no frame is in progress).
    void CaptureAtEndOfFrame(std::string path);

    // Enabled cameras, lights and renderers on active objects, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameraList; }
    const std::vector<Light*>& lights() const { return lightList; }
    const std::vector<MeshRenderer*>& renderers() const { return rendererList; }

    // Called by the components when they become live or stop being so.
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void AddLight(Light* l);
    void RemoveLight(Light* l);
    void AddRenderer(MeshRenderer* r);
    void RemoveRenderer(MeshRenderer* r);

    // Polls the window (input arrives before the frame's logic).
    void BeginFrame() override;
    void Render() override;
    int Order() const override { return -100; }

  private:
    struct Overlay {
        OverlayId id;
        int order;
        std::function<void()> draw;
    };
    void SyncWindow();
    void WriteCaptures();

    RenderBackend active = RenderBackend::Null;
    RenderOptions settings;
    std::unique_ptr<GraphicsContext> context;
    Window* windowContext = nullptr;
    std::unique_ptr<GlRenderer> gl;
    std::unique_ptr<RenderTarget> target;
    // The 3D scene below the screen's resolution; empty at full size.
    std::unique_ptr<RenderTarget> sceneTarget;
    int nullWidth = 0;
    int nullHeight = 0;
    bool batchingOn = true;
    bool inFrame = false;
    std::uint64_t frames = 0;
    RenderStats lastStats;
    std::vector<Overlay> overlays;
    OverlayId nextOverlay = 1;
    CoverSource coverSource;
    std::vector<PixelBox> covered;
    std::vector<std::string> pendingCaptures;
    std::vector<Camera*> cameraList;
    std::vector<Light*> lightList;
    std::vector<MeshRenderer*> rendererList;
};

}  // namespace engine
