#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

const char* BackendName(RenderBackend b) {
    switch (b) {
        case RenderBackend::Window:
            return "window";
        case RenderBackend::Offscreen:
            return "offscreen";
        case RenderBackend::Null:
            break;
    }
    return "null";
}

// A screen box in the pixels of the scene drawn at (sx, sy) of the screen's size, shrunk to the scene pixels whose every use by the
// linear scaling lands inside the box: their colour is never seen, so they can go unshaded.
PixelBox ScaleCovered(const PixelBox& b, float sx, float sy) {
    const int x0 = static_cast<int>(std::ceil(b.x * sx)) + 1;
    const int y0 = static_cast<int>(std::ceil(b.y * sy)) + 1;
    const int x1 = static_cast<int>(std::floor((b.x + b.width) * sx)) - 1;
    const int y1 = static_cast<int>(std::floor((b.y + b.height) * sy)) - 1;
    return PixelBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    Shutdown();
}

RenderSystem* RenderSystem::Find() {
    World* w = World::TryCurrent();
    return w ? w->Find<RenderSystem>() : nullptr;
}

bool RenderSystem::Init(RenderBackend backend, int width, int height, const RenderOptions& options) {
    Shutdown();
    settings = options;
    if (width <= 0 || height <= 0) {
        Log::Error("RenderSystem: invalid size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    nullWidth = width;
    nullHeight = height;
    Screen::width = width;
    Screen::height = height;
    if (backend == RenderBackend::Null) return true;

    std::string error;
    if (backend == RenderBackend::Offscreen) {
        context = OffscreenContext::Create(width, height, options.gles, &error);
    } else {
        auto w = Window::Open(width, height, options, &error);
        windowContext = w.get();
        context = std::move(w);
    }
    if (!context) {
        Log::Error(std::string("RenderSystem: cannot start the ") + BackendName(backend) +
                   " back end: " + error);
        windowContext = nullptr;
        return false;
    }
    gl = std::make_unique<GlRenderer>();
    target = std::make_unique<RenderTarget>();
    if (!gl->Init(context->gles(), &error)) {
        Log::Error("RenderSystem: GL set-up failed: " + error);
        Shutdown();
        return false;
    }
    active = backend;
    SyncWindow();
    Log::Info(std::string("RenderSystem: ") + BackendName(backend) + " " + std::to_string(this->width()) +
              "x" + std::to_string(this->height()) + ", " + gl->rendererName() + ", " + gl->versionName());
    return true;
}

void RenderSystem::Shutdown() {
    if (context) context->MakeCurrent();
    sceneTarget.reset();
    target.reset();
    gl.reset();
    context.reset();
    windowContext = nullptr;
    active = RenderBackend::Null;
}

int RenderSystem::width() const {
    return context ? context->framebufferWidth() : nullWidth;
}
int RenderSystem::height() const {
    return context ? context->framebufferHeight() : nullHeight;
}

std::uint64_t RenderSystem::framesFinished() const {
    return context ? context->framesFinished() : 0;
}

std::string RenderSystem::rendererName() const {
    return gl ? gl->rendererName() : "null";
}
std::string RenderSystem::versionName() const {
    return gl ? gl->versionName() : "null";
}

RenderSystem::OverlayId RenderSystem::AddOverlay(std::function<void()> draw, int order) {
    const OverlayId id = nextOverlay++;
    auto at = std::upper_bound(overlays.begin(), overlays.end(), order,
                               [](int o, const Overlay& e) { return o < e.order; });
    overlays.insert(at, Overlay{id, order, std::move(draw)});
    return id;
}

void RenderSystem::RemoveOverlay(OverlayId id) {
    std::erase_if(overlays, [id](const Overlay& o) { return o.id == id; });
}

unsigned RenderSystem::TextureId(const std::shared_ptr<Texture>& texture) {
    if (!gl || !context->MakeCurrent()) return 0;
    return gl->TextureId(texture);
}

bool RenderSystem::ReadPixels(PixelImage& out) {
    if (!gl || frames == 0 || !context->MakeCurrent()) return false;
    return target->ReadPixels(out);
}

bool RenderSystem::ReadTexture(const std::shared_ptr<Texture>& texture, PixelImage& out) {
    if (!gl || !texture || !texture->isRenderTarget() || !context->MakeCurrent()) return false;
    return gl->ReadTexture(texture, out);
}

void RenderSystem::CaptureAtEndOfFrame(std::string path) {
    pendingCaptures.push_back(std::move(path));
    if (!inFrame) WriteCaptures();
}

void RenderSystem::WriteCaptures() {
    std::vector<std::string> paths;
    paths.swap(pendingCaptures);
    for (const std::string& p : paths) ScreenCapture::Save(p);
}

void RenderSystem::AddCamera(Camera* c) {
    cameraList.push_back(c);
}
void RenderSystem::RemoveCamera(Camera* c) {
    std::erase(cameraList, c);
}
void RenderSystem::AddLight(Light* l) {
    lightList.push_back(l);
}
void RenderSystem::RemoveLight(Light* l) {
    std::erase(lightList, l);
}

void RenderSystem::AddRenderer(MeshRenderer* r) {
    r->registryIndex = static_cast<int>(rendererList.size());
    rendererList.push_back(r);
}

void RenderSystem::RemoveRenderer(MeshRenderer* r) {
    const int i = r->registryIndex;
    if (i < 0 || i >= static_cast<int>(rendererList.size()) || rendererList[i] != r) return;
    // Order does not matter for renderers: the queue sorts them.
    rendererList[i] = rendererList.back();
    rendererList[i]->registryIndex = i;
    rendererList.pop_back();
    r->registryIndex = -1;
}

void RenderSystem::SyncWindow() {
    if (!context) return;
    if (windowContext) {
        if (Screen::fullScreen != windowContext->fullScreen())
            windowContext->SetFullScreen(Screen::fullScreen);
        windowContext->SetVSync(settings.vsync >= 0 ? settings.vsync : QualitySettings::vSyncCount);
    }
    if (context->framebufferWidth() > 0 && context->framebufferHeight() > 0) {
        Screen::width = context->framebufferWidth();
        Screen::height = context->framebufferHeight();
    }
}

void RenderSystem::BeginFrame() {
    inFrame = true;
    if (!windowContext) return;
    windowContext->PollEvents();
    SyncWindow();
}

void RenderSystem::Render() {
    inFrame = false;
    if (!gl) {
        if (!pendingCaptures.empty()) WriteCaptures();
        return;
    }
    if (!context->MakeCurrent()) {
        Log::Error("RenderSystem: cannot make the GL context current; frame skipped");
        return;
    }
    const int w = context->framebufferWidth();
    const int h = context->framebufferHeight();
    // A minimised window has no pixels to draw.
    if (w <= 0 || h <= 0) return;
    // A software rasteriser pays for every sample (and holds them in memory): the quality's anti-aliasing
    // applies on hardware only; an explicit sample count still holds.
    int samples = settings.samples >= 0          ? settings.samples
                  : gl->softwareRasteriser() ? 0
                                                 : QualitySettings::antiAliasing;
    samples = samples <= 1 ? 0 : std::min(samples, gl->maxSamples());

    std::vector<Camera*> ordered = cameraList;
    // Cameras with target textures first: the screen's cameras may show their pictures this frame.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Camera* a, const Camera* b) {
        if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr)) return a->targetTexture != nullptr;
        return a->depth < b->depth;
    });
    const bool anyOnScreen =
        std::any_of(ordered.begin(), ordered.end(), [](const Camera* c) { return !c->targetTexture; });
    const float wanted = settings.renderScale > 0.0f ? settings.renderScale : QualitySettings::RenderScale();
    const float scale = anyOnScreen && wanted < 1.0f ? wanted : 1.0f;
    const int sceneW = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int sceneH = std::max(1, static_cast<int>(std::lround(h * scale)));
    const bool scaled = sceneW < w || sceneH < h;
    // Scaled, the scene target takes the samples: the overlays need none, and a multisampled target cannot
    // be blitted into on GLES.
    if (!target->Ensure(w, h, scaled ? 0 : samples)) {
        Log::Error("RenderSystem: cannot make a " + std::to_string(w) + "x" + std::to_string(h) +
                   " framebuffer with " + std::to_string(samples) + " samples; frame skipped");
        return;
    }
    if (scaled) {
        if (!sceneTarget) sceneTarget = std::make_unique<RenderTarget>();
        if (!sceneTarget->Ensure(sceneW, sceneH, samples)) {
            Log::Error("RenderSystem: cannot make a " + std::to_string(sceneW) + "x" + std::to_string(sceneH) +
                       " scene framebuffer; drawing at full size");
            sceneTarget.reset();
        }
    } else {
        sceneTarget.reset();
    }

    covered.clear();
    if (coverSource) {
        try {
            coverSource(w, h, covered);
        } catch (const std::exception& e) {
            Log::Exception(e);
            covered.clear();
        }
    }
    if (sceneTarget) {
        const float sx = static_cast<float>(sceneTarget->width()) / static_cast<float>(w);
        const float sy = static_cast<float>(sceneTarget->height()) / static_cast<float>(h);
        for (PixelBox& b : covered) b = ScaleCovered(b, sx, sy);
    }
    gl->DrawFrame(*target, sceneTarget.get(), ordered, lightList, rendererList, covered, batchingOn, lastStats);

    // Copy: an overlay may add or remove overlays.
    const std::vector<Overlay> drawing = overlays;
    for (const Overlay& o : drawing) {
        gl->PrepareOverlay(*target);
        try {
            o.draw();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    target->Resolve();
    ++frames;
    if (!pendingCaptures.empty()) WriteCaptures();
    context->Present(target->resolvedFramebuffer(), target->width(), target->height());
}

}  // namespace engine
