// GLSL sources of the GL back end, written once for desktop 3.3 core and GLES 3.0 / WebGL2: the version
// line and precision statements are prepended by GlProgram.
#pragma once

namespace engine {

struct GlShaders {
    static const char* const LIT_VERTEX;
    static const char* const LIT_FRAGMENT;
    static const char* const SHADOW_VERTEX;
    static const char* const SHADOW_FRAGMENT;
    static const char* const SKY_VERTEX;
    static const char* const SKY_FRAGMENT;
};

}  // namespace engine
