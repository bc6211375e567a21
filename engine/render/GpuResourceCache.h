// GL copies of meshes and textures, uploaded on first use and again when their version changes, and the
// framebuffers behind render-target textures; released once the mesh or texture itself is gone. Owned by the
// GL renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Mesh;
class Texture;

class GpuResourceCache {
  public:
    struct GpuMesh {
        unsigned vao = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        std::uint64_t version = 0;
        // A mesh that failed validation stays in the cache so the error is logged once per version.
        bool drawable = false;
        std::weak_ptr<Mesh> source;
    };

    // A render-target texture's framebuffer. The GL keeps its rows bottom first; samplers read `sampled`, a
    // copy with the rows turned, so a target reads like an uploaded texture (v = 0 is the picture's top row).
    struct GpuTarget {
        unsigned framebuffer = 0;
        unsigned color = 0;
        unsigned depth = 0;
        unsigned sampledFramebuffer = 0;
        unsigned sampled = 0;
        // Set whenever the framebuffer is handed out to draw into; the copy is made again on the next
        // sampling.
        bool stale = true;
        int width = 0;
        int height = 0;
        std::weak_ptr<engine::Texture> source;
    };

    GpuResourceCache() = default;
    GpuResourceCache(const GpuResourceCache&) = delete;
    GpuResourceCache& operator=(const GpuResourceCache&) = delete;
    ~GpuResourceCache();

    // nullptr when the mesh cannot be drawn (the reason is logged). A mesh marked releaseAfterUpload
    // gives up its arrays once they are uploaded.
    const GpuMesh* Mesh(const std::shared_ptr<engine::Mesh>& mesh);
    // textureLimit drops that many mip levels (0 = full size). A render target gives its turned copy,
    // refreshed if the target was handed out since, so every texture is sampled top row first.
    unsigned Texture(const std::shared_ptr<engine::Texture>& texture, int textureLimit);
    // The framebuffer to draw into or read from; nullptr (logged once) when the texture is no render target
    // or the GL refuses the framebuffer.
    const GpuTarget* Target(const std::shared_ptr<engine::Texture>& texture);
    // Releases what belongs to meshes and textures that no longer exist.
    void Collect();
    std::size_t meshCount() const { return meshes.size(); }
    std::size_t textureCount() const { return textures.size(); }

  private:
    struct GpuTexture {
        unsigned id = 0;
        std::uint64_t version = 0;
        int levels = 1;
        int limit = -1;
        std::weak_ptr<engine::Texture> source;
    };
    void Upload(GpuMesh& g, const engine::Mesh& mesh);
    GpuTarget* MakeTarget(const std::shared_ptr<engine::Texture>& texture);
    unsigned Sampled(GpuTarget& t);
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, GpuTarget> targets;
};

}  // namespace engine
