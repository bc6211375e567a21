// The one place that pulls in the OpenGL declarations for the GL back end (desktop core profile or GLES 3).
// Functions are called directly: the GL dispatch library resolves them for GLFW and EGL contexts alike.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
