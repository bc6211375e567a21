#include "engine/ui/gl/UiGlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
// FOG: the world-space variant, fogged like the meshes around it (screen UI never is).
const char* const VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
#ifdef FOG
out vec3 vWorldPosition;
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
#ifdef FOG
    vWorldPosition = aPosition;
#endif
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

const char* const FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
#ifdef FOG
in vec3 vWorldPosition;
uniform vec3 uFog;
uniform vec3 uFogColor;
uniform vec3 uCameraPosition;
#endif
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
#ifdef FOG
    float dist = length(vWorldPosition - uCameraPosition);
    float keep = clamp((uFog.z - dist) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
    fragColor.rgb = mix(uFogColor, fragColor.rgb, keep);
#endif
}
)";

// Screen pixels from the bottom left to clip space; depth is flattened so rotated UI never clips.
Mat4 ScreenProjection(int w, int h) {
    Mat4 m(1.0f);
    m[0][0] = 2.0f / static_cast<float>(std::max(w, 1));
    m[1][1] = 2.0f / static_cast<float>(std::max(h, 1));
    m[2][2] = 0.0f;
    m[3][0] = -1.0f;
    m[3][1] = -1.0f;
    return m;
}
}  // namespace

UiGlRenderer::~UiGlRenderer() {
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    if (white) glDeleteTextures(1, &white);
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
    if (vao) glDeleteVertexArrays(1, &vao);
}

bool UiGlRenderer::Init(bool gles) {
    std::string error;
    if (!program.Build(VERTEX, FRAGMENT, gles, &error) ||
        !fogged.Build(VERTEX, FRAGMENT, gles, &error, "#define FOG\n")) {
        Log::Error("UiGlRenderer: " + error);
        return false;
    }
    projectionLocation = program.Location("uProjection");
    textureLocation = program.Location("uTexture");
    fogProjection = fogged.Location("uProjection");
    fogLocation = fogged.Location("uFog");
    fogColorLocation = fogged.Location("uFogColor");
    fogCameraLocation = fogged.Location("uCameraPosition");
    fogged.Use();
    glUniform1i(fogged.Location("uTexture"), 0);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        Log::Error("UiGlRenderer: GL error " + std::to_string(e) + " while starting");
        return false;
    }
    return true;
}

unsigned UiGlRenderer::TextureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white;
    // A camera's target lives on the GPU with the renderer that draws into it.
    if (texture->isRenderTarget()) {
        RenderSystem* render = RenderSystem::Find();
        const unsigned id = render ? render->TextureId(texture) : 0;
        return id ? id : white;
    }
    GpuTexture& g = textures[texture->id()];
    if (g.id && g.version == texture->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.source = texture;
    g.version = texture->version();
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows go up as stored (top row first), which is why UI texture coordinates count t from the top.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    const bool mip = texture->filter == Texture::Filter::Trilinear;
    if (mip) glGenerateMipmap(GL_TEXTURE_2D);
    const GLint mag = texture->filter == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip ? GL_LINEAR_MIPMAP_LINEAR : mag);
    const GLint wrap = texture->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
}

void UiGlRenderer::ReleaseUnused() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void UiGlRenderer::Draw(const UiDrawList& list) {
    drawCalls = 0;
    ReleaseUnused();
    if (!ready() || list.commands.empty()) return;
    const int w = list.screenWidth, h = list.screenHeight;
    glViewport(0, 0, w, h);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    program.Use();
    glUniform1i(textureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    const Mat4 screen = ScreenProjection(w, h);
    glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, &screen[0][0]);
    Mat4 current = screen;
    bool world = false;
    const Vec3 fog = RenderSettings::DrawnFog();
    const bool fogOn = fog.x > 0.5f;
    if (fogOn) {
        fogged.Use();
        glUniform3fv(fogLocation, 1, &fog[0]);
        const Vec3 fogColor(RenderSettings::fogColor);
        glUniform3fv(fogColorLocation, 1, &fogColor[0]);
        program.Use();
    }
    const Vec3* eye = nullptr;
    for (const auto& cmd : list.commands) {
        if (cmd.worldSpace != world) {
            world = cmd.worldSpace;
            // World canvases sit in the scene: hidden behind what is in front of them, and fogged.
            if (world)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            if (fogOn) {
                (world ? fogged : program).Use();
                current = Mat4(0.0f);
            }
        }
        const Mat4& wanted = world ? cmd.viewProjection : screen;
        if (wanted != current) {
            current = wanted;
            glUniformMatrix4fv(world && fogOn ? fogProjection : projectionLocation, 1, GL_FALSE, &current[0][0]);
        }
        if (world && fogOn && (!eye || cmd.cameraPosition != *eye)) {
            eye = &cmd.cameraPosition;
            glUniform3fv(fogCameraLocation, 1, &cmd.cameraPosition[0]);
        }
        if (cmd.clip) {
            glEnable(GL_SCISSOR_TEST);
            int x0 = static_cast<int>(std::floor(cmd.clipRect.xMin()));
            int y0 = static_cast<int>(std::floor(cmd.clipRect.yMin()));
            int x1 = static_cast<int>(std::ceil(cmd.clipRect.xMax()));
            int y1 = static_cast<int>(std::ceil(cmd.clipRect.yMax()));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(cmd.texture));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.firstIndex) * sizeof(std::uint32_t)));
        ++drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
