#include "engine/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <mutex>

#include "engine/render/GlApi.h"

namespace engine {

namespace {

bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

std::string EglError(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04X)", what,
                  static_cast<unsigned>(eglGetError()));
    return buf;
}

// The display is initialised once per process and kept: terminating it under live contexts of other
// render systems (several worlds in one test program) would break them.
EGLDisplay SurfacelessDisplay(std::string* error) {
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string reason;
    std::call_once(once, [] {
        const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!HasExtension(ext, "EGL_MESA_platform_surfaceless")) {
            reason =
                "EGL_MESA_platform_surfaceless is not available (needs Mesa's EGL, package libegl-mesa0)";
            return;
        }
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            reason = "eglGetPlatformDisplayEXT is missing";
            return;
        }
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            reason = EglError("eglInitialize on the surfaceless platform");
            return;
        }
        display = d;
    });
    if (display == EGL_NO_DISPLAY && error) *error = reason;
    return display;
}

EGLContext MakeContext(EGLDisplay d, bool gles) {
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) return EGL_NO_CONTEXT;
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(d, configAttribs, &config, 1, &count) || count < 1) return EGL_NO_CONTEXT;
    const EGLint glAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                3,
                                EGL_CONTEXT_MINOR_VERSION,
                                3,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    return eglCreateContext(d, config, EGL_NO_CONTEXT, gles ? esAttribs : glAttribs);
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, bool gles,
                                                           std::string* error) {
    EGLDisplay d = SurfacelessDisplay(error);
    if (d == EGL_NO_DISPLAY) return nullptr;
    EGLContext ctx = MakeContext(d, gles);
    if (ctx == EGL_NO_CONTEXT && !gles) {
        gles = true;
        ctx = MakeContext(d, true);
    }
    if (ctx == EGL_NO_CONTEXT) {
        if (error)
            *error = EglError(gles ? "eglCreateContext (OpenGL ES 3.0)"
                                   : "eglCreateContext (OpenGL 3.3 core and OpenGL ES 3.0)");
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->display = d;
    c->context = ctx;
    c->width = width;
    c->height = height;
    c->isGles = gles;
    if (!c->MakeCurrent()) {
        if (error) *error = EglError("eglMakeCurrent without a surface");
        return nullptr;
    }
    return c;
}

OffscreenContext::~OffscreenContext() {
    if (!context) return;
    if (inFlight && MakeCurrent()) glDeleteSync(static_cast<GLsync>(inFlight));
    if (eglGetCurrentContext() == context)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
}

void OffscreenContext::Present(unsigned, int, int) {
    if (inFlight) {
        // One second is far beyond any frame; a lost wait only means the frame is counted late.
        const GLenum r = glClientWaitSync(static_cast<GLsync>(inFlight), GL_SYNC_FLUSH_COMMANDS_BIT,
                                          1'000'000'000ull);
        if (r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED) ++finished;
        glDeleteSync(static_cast<GLsync>(inFlight));
    }
    inFlight = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

bool OffscreenContext::MakeCurrent() {
    if (eglGetCurrentContext() == context) return true;
    eglBindAPI(isGles ? EGL_OPENGL_ES_API : EGL_OPENGL_API);
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
}

}  // namespace engine
