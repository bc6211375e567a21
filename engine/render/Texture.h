// An RGBA8 picture for materials and the UI: made from pixels, a colour or an image file.
// The GL back end uploads it (with mipmaps, honouring the quality's texture limit) when its version changes.
// Texture coordinates follow the stored rows: v = 0 is the top row of the picture, v = 1 the bottom.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture {
  public:
    enum class Filter { Point, Bilinear, Trilinear };
    enum class Wrap { Repeat, Clamp };

    // Rows run from the top of the picture down, four bytes per pixel. A size that does not match the
    // bytes is logged and replaced by one magenta pixel.
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Solid(int width, int height, Vec4 color);
    // A picture a camera draws into (Camera::targetTexture). The GL back end keeps it on the GPU: materials
    // and raw images show the camera's last frame; its pixels here stay black until
    // RenderSystem::ReadTexture copies them back.
    static std::shared_ptr<Texture> RenderTarget(int width, int height);
    // PNG, JPEG, BMP or TGA; nullptr and a logged error when the file cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // From the bytes of an image file (a resource); nullptr and a logged error on bad data.
    static std::shared_ptr<Texture> Decode(const std::vector<std::uint8_t>& bytes, const std::string& name);

    std::string name;
    Filter filter = Filter::Trilinear;
    Wrap wrap = Wrap::Repeat;

    int width() const { return w; }
    int height() const { return h; }
    const std::vector<std::uint8_t>& pixels() const { return rgba; }
    // Editing: change the pixels, then MarkChanged().
    std::vector<std::uint8_t>& MutablePixels() { return rgba; }
    Vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Vec4 color);
    void MarkChanged() { ++changeVersion; }

    bool isRenderTarget() const { return renderTarget; }
    std::uint64_t id() const { return textureId; }
    std::uint64_t version() const { return changeVersion; }

  private:
    int w;
    int h;
    std::vector<std::uint8_t> rgba;
    std::uint64_t textureId;
    std::uint64_t changeVersion = 1;
    bool renderTarget = false;
};

}  // namespace engine
