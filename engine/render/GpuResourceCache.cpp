/*
 * Keeps GL objects in three maps keyed by the id of the mesh or texture they were made from. A
 * lookup compares the stored version, or the size for a render target, with the source and builds
 * or refills the GL side only when they differ. Entries hold weak pointers, so the cache keeps no
 * source alive, and Collect frees the entries whose source is gone. A render target has two colour
 * textures: one is drawn into, the other is a flipped copy refreshed when it is next sampled. The
 * GL context that owns the objects must be current for every call that makes or frees them, the
 * destructor included.
 */
#include "engine/render/GpuResourceCache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// One interleaved vertex of 36 bytes: 12 for position, 12 for normal, 8 for uv, 4 for colour.
// Upload passes its size and offsets to GL, so a new field also needs an attribute pointer there
// and a matching location in the shaders.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

// Clamps first, so 1.2 becomes 255 instead of wrapping round, then adds a half to round to
// nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Zeroing the ids makes a second release harmless and tells Upload to create new objects.
void Release(GpuResourceCache::GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vertexBuffer) glDeleteBuffers(1, &g.vertexBuffer);
    if (g.indexBuffer) glDeleteBuffers(1, &g.indexBuffer);
    g.vao = g.vertexBuffer = g.indexBuffer = 0;
}

// Width, height and source are left as they are: MakeTarget recognises a refused size by a zero
// framebuffer beside an unchanged size.
void Release(GpuResourceCache::GpuTarget& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.sampledFramebuffer) glDeleteFramebuffers(1, &t.sampledFramebuffer);
    if (t.sampled) glDeleteTextures(1, &t.sampled);
    t.framebuffer = t.color = t.depth = t.sampledFramebuffer = t.sampled = 0;
    t.stale = true;
}

// A colour texture of the target's size, filtering and wrapping, without mip levels.
unsigned ColorTexture(const engine::Texture& tex) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // A null pointer reserves storage without filling it; the content is undefined until something
    // is drawn or copied in.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // Trilinear falls back to linear here. GL's default minifying filter expects mip levels, and a
    // texture without them would be incomplete, so the filter must be set.
    const GLint filter = tex.filter == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = tex.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

}  // namespace

GpuResourceCache::~GpuResourceCache() {
    for (auto& [id, g] : meshes) Release(g);
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : targets) Release(t);
}

// The flag is set when the target is handed out, not when drawing ends. If the texture is sampled
// in between, the flag is cleared, so ask again before each new round of drawing.
const GpuResourceCache::GpuTarget* GpuResourceCache::Target(const std::shared_ptr<engine::Texture>& tex) {
    GpuTarget* t = MakeTarget(tex);
    if (t) t->stale = true;
    return t;
}

GpuResourceCache::GpuTarget* GpuResourceCache::MakeTarget(const std::shared_ptr<engine::Texture>& tex) {
    if (!tex || !tex->isRenderTarget()) return nullptr;
    // Creates an empty entry on first use. References into an unordered_map survive later
    // insertions, so a returned pointer holds until Collect erases its entry.
    GpuTarget& t = targets[tex->id()];
    if (t.framebuffer && t.width == tex->width() && t.height == tex->height()) return &t;
    // Refused at this size before: logged once, tried again at another size.
    if (!t.source.expired() && !t.framebuffer && t.width == tex->width() && t.height == tex->height())
        return nullptr;
    // Reached for a new target or a changed size; GL objects of the old size go before new ones
    // are made.
    Release(t);
    t.source = tex;
    t.width = tex->width();
    t.height = tex->height();
    t.color = ColorTexture(*tex);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    t.sampled = ColorTexture(*tex);
    // A target can be made while another framebuffer is being drawn into, so that binding is noted
    // here and put back below.
    GLint drawn = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawn);
    glGenFramebuffers(1, &t.sampledFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.sampledFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.sampled, 0);
    // Checks whichever framebuffer is bound at this moment, so it has to run before the second one
    // is bound.
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(drawn));
    if (!ok) {
        Log::Error("Render target \"" + tex->name + "\" (" + std::to_string(t.width) + "x" +
                   std::to_string(t.height) + ") cannot be made; its camera draws nothing");
        Release(t);
        return nullptr;
    }
    return &t;
}

unsigned GpuResourceCache::Sampled(GpuTarget& t) {
    if (!t.stale) return t.sampled;
    t.stale = false;
    // The copy runs in the middle of other drawing (a material or a UI element asking for the texture), so
    // the bindings and the scissor it touches are put back.
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.sampledFramebuffer);
    // The destination's y range is reversed, which turns the rows: in a target 256 high, row 0
    // lands in row 255. The sizes match, so nearest filtering copies texel for texel.
    glBlitFramebuffer(0, 0, t.width, t.height, 0, t.height, t.width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<unsigned>(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<unsigned>(draw));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    return t.sampled;
}

const GpuResourceCache::GpuMesh* GpuResourceCache::Mesh(const std::shared_ptr<engine::Mesh>& mesh) {
    if (!mesh) return nullptr;
    GpuMesh& g = meshes[mesh->id()];
    // A new entry starts at version 0, so the first upload relies on the mesh's own version being
    // something else.
    if (g.version != mesh->version()) {
        g.source = mesh;
        g.version = mesh->version();
        // Freed after an upload to another GL context (a renderer started again): nothing is left to upload.
        const std::string problem = mesh->arraysReleased()
                                        ? "its arrays were freed after an earlier upload (releaseAfterUpload)"
                                        : mesh->Validate();
        if (!problem.empty()) {
            Log::Error("Mesh \"" + mesh->name + "\" cannot be drawn: " + problem);
            // Drops the buffers of an earlier version that was drawable, so a mesh that turned
            // invalid holds no GL memory.
            Release(g);
            g.drawable = false;
        } else {
            Upload(g, *mesh);
            g.drawable = true;
            // Must follow Upload, which reads the arrays this may free.
            mesh->ReleaseAfterUpload();
        }
    }
    return g.drawable ? &g : nullptr;
}

// Weaves the mesh's separate arrays into one buffer and fills in what is absent: computed normals,
// uv 0, white. Each optional array must be empty or as long as the vertices, because it is indexed
// by vertex.
void GpuResourceCache::Upload(GpuMesh& g, const engine::Mesh& mesh) {
    std::vector<Vec3> computedNormals;
    const std::vector<Vec3>* normals = &mesh.normals;
    if (mesh.normals.empty()) {
        // The mesh is const, so normals are computed on a copy and the mesh's own array stays
        // empty.
        engine::Mesh copy(mesh);
        copy.RecalculateNormals();
        computedNormals = std::move(copy.normals);
        normals = &computedNormals;
    }
    std::vector<Vertex> vertices(mesh.vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        std::memcpy(v.position, &mesh.vertices[i], sizeof v.position);
        std::memcpy(v.normal, &(*normals)[i], sizeof v.normal);
        const Vec2 uv = mesh.uv.empty() ? Vec2(0.0f) : mesh.uv[i];
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
        const Vec4 c = mesh.colors.empty() ? Vec4(1.0f) : mesh.colors[i];
        v.color[0] = ToByte(c.x);
        v.color[1] = ToByte(c.y);
        v.color[2] = ToByte(c.z);
        v.color[3] = ToByte(c.w);
    }
    // A later version refills the same objects instead of making new ones.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vertexBuffer);
        glGenBuffers(1, &g.indexBuffer);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it must be bound while that array
    // is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE scales the bytes back to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    // Per-instance attributes (4-10) are pointed at the instance stream by the renderer for each draw.
    for (GLuint a = 4; a <= 10; ++a) {
        // A divisor of 1 advances these once per instance instead of once per vertex.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    // Stored here because the mesh may give up its index array after the upload.
    g.indexCount = static_cast<int>(mesh.indices.size());
}

unsigned GpuResourceCache::Texture(const std::shared_ptr<engine::Texture>& tex, int textureLimit) {
    if (!tex) return 0;
    // Render targets return early: textureLimit does not apply to them, as they have no mip
    // levels.
    if (tex->isRenderTarget()) {
        GpuTarget* t = MakeTarget(tex);
        return t ? Sampled(*t) : 0;
    }
    GpuTexture& g = textures[tex->id()];
    if (!g.id) glGenTextures(1, &g.id);
    // Bound even when nothing is uploaded, since the limit below may change a parameter of the
    // bound texture. This replaces whatever the active texture unit held.
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.version != tex->version()) {
        g.source = tex;
        g.version = tex->version();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows go up as stored, so texture coordinate v = 0 is the picture's top row.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     tex->pixels().data());
        const bool mips = tex->filter == Texture::Filter::Trilinear;
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        int levels = 1;
        // Counts halvings down to 1: 256x64 takes 8, so 9 levels. Without mips the loop never runs
        // and the count stays 1.
        for (int s = std::max(tex->width(), tex->height()); mips && s > 1; s /= 2) ++levels;
        g.levels = levels;
        // No clamped limit equals -1, so the base level is set again after each upload.
        g.limit = -1;
        const GLint minFilter = tex->filter == Texture::Filter::Point      ? GL_NEAREST
                                : tex->filter == Texture::Filter::Bilinear ? GL_LINEAR
                                                                           : GL_LINEAR_MIPMAP_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        tex->filter == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = tex->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    // Keeps the base level on one that exists: with 9 levels a limit of 3 samples a 256 wide
    // texture from 32 down, and without mips the limit is 0.
    const int limit = std::clamp(textureLimit, 0, g.levels - 1);
    if (limit != g.limit) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, limit);
        g.limit = limit;
    }
    return g.id;
}

// Pointers from Mesh or Target to an erased entry dangle afterwards, so don't hold them across
// this call. Each loop continues from the iterator erase returns, because the erased one is no
// longer valid.
void GpuResourceCache::Collect() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets.begin(); it != targets.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = targets.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
