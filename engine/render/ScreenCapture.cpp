#include "engine/render/ScreenCapture.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

std::optional<PixelImage> ScreenCapture::Capture() {
    RenderSystem* rs = RenderSystem::Find();
    PixelImage img;
    if (!rs || !rs->ReadPixels(img)) return std::nullopt;
    // What the player sees has no transparency, whatever the overlays wrote into alpha.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool ScreenCapture::Save(const std::string& path) {
    std::optional<PixelImage> img = Capture();
    if (!img) {
        RenderSystem* rs = RenderSystem::Find();
        Log::Error(
            "ScreenCapture: no frame to save to " + path +
            (rs && rs->backend() != RenderBackend::Null ? " (nothing drawn yet)" : " (no GL back end)"));
        return false;
    }
    return WritePng(*img, path);
}

void ScreenCapture::SaveAtEndOfFrame(const std::string& path) {
    RenderSystem* rs = RenderSystem::Find();
    if (!rs || rs->backend() == RenderBackend::Null) {
        Log::Error("ScreenCapture: no frame to save to " + path + " (no GL back end)");
        return;
    }
    rs->CaptureAtEndOfFrame(path);
}

bool ScreenCapture::WritePng(const PixelImage& image, const std::string& path) {
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error("ScreenCapture: empty image, nothing written to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error("ScreenCapture: cannot write " + path);
        return false;
    }
    Log::Info("ScreenCapture: wrote " + path + " (" + std::to_string(image.width) + "x" +
              std::to_string(image.height) + ")");
    return true;
}

}  // namespace engine
