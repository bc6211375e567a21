// Draws the UI draw list with OpenGL 3.3 core or GLES 3.0 (one streamed buffer, batch textures,
// scissor clips). The render hook or a test's offscreen context makes the context current.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/GlProgram.h"
#include "engine/ui/UiDrawBackend.h"

namespace engine {

class Texture;

class UiGlRenderer final : public UiDrawBackend {
  public:
    UiGlRenderer() = default;
    ~UiGlRenderer() override;
    UiGlRenderer(const UiGlRenderer&) = delete;
    UiGlRenderer& operator=(const UiGlRenderer&) = delete;

    // Compiles the shaders and makes the buffers in the current context; false (logged) on failure.
    bool Init(bool gles);
    bool ready() const { return vao != 0; }
    // Draws into the bound framebuffer, whose size is the list's screen size.
    void Draw(const UiDrawList& list) override;
    int lastDrawCalls() const { return drawCalls; }
    std::size_t textureCount() const { return textures.size(); }

  private:
    unsigned TextureFor(const std::shared_ptr<Texture>& texture);
    void ReleaseUnused();

    struct GpuTexture {
        unsigned id = 0;
        std::uint64_t version = 0;
        std::weak_ptr<Texture> source;
    };
    GlProgram program;
    GlProgram fogged;
    int projectionLocation = -1;
    int textureLocation = -1;
    int fogProjection = -1, fogLocation = -1, fogColorLocation = -1, fogCameraLocation = -1;
    unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0, white = 0;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    int drawCalls = 0;
};

}  // namespace engine
