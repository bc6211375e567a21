#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

std::shared_ptr<Texture> FromStb(stbi_uc* data, int w, int h, const std::string& name) {
    std::vector<std::uint8_t> px(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    auto t = std::make_shared<Texture>(w, h, std::move(px));
    t->name = name;
    return t;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> pixels)
    : w(width), h(height), rgba(std::move(pixels)), textureId(NextId()) {
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * h * 4) {
        Log::Error("Texture: " + std::to_string(rgba.size()) + " bytes do not make " + std::to_string(w) +
                   "x" + std::to_string(h) + " RGBA pixels; using one magenta pixel");
        w = h = 1;
        rgba = {255, 0, 255, 255};
    }
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Vec4 c) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = ToByte(c.x);
        px[i + 1] = ToByte(c.y);
        px[i + 2] = ToByte(c.z);
        px[i + 3] = ToByte(c.w);
    }
    return std::make_shared<Texture>(width, height, std::move(px));
}

std::shared_ptr<Texture> Texture::RenderTarget(int width, int height) {
    auto t = Solid(std::max(width, 1), std::max(height, 1), {0, 0, 0, 1});
    t->renderTarget = true;
    t->filter = Filter::Bilinear;
    t->wrap = Wrap::Clamp;
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture: cannot read " + path + ": " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    return FromStb(data, w, h, path);
}

std::shared_ptr<Texture> Texture::Decode(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = bytes.empty()
                        ? nullptr
                        : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture: cannot decode " + name + ": " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "no data"));
        return nullptr;
    }
    return FromStb(data, w, h, name);
}

Vec4 Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, Vec4 c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    p[0] = ToByte(c.x);
    p[1] = ToByte(c.y);
    p[2] = ToByte(c.z);
    p[3] = ToByte(c.w);
}

}  // namespace engine
