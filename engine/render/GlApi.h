#pragma once
// The OpenGL entry points the renderer and the window host call: desktop GL
// 3.3 core through libepoxy, or the browser's WebGL 2 (OpenGL ES 3.0) as
// Emscripten exposes it. The shaders are written for both (a "#version 330
// core" or "#version 300 es" header is put in front of them).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// (the extensions header needs gl3.h's types first)
#include <GLES3/gl2ext.h>
// WebGL 2 is always an ES context.
inline bool GlIsDesktop() { return false; }
#else
#include <epoxy/gl.h>
inline bool GlIsDesktop() { return epoxy_is_desktop_gl(); }
#endif
