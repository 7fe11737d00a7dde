#pragma once
// The GL entry points the renderer calls: libepoxy on desktop and Android, emscripten's
// OpenGL ES 3.0 headers (WebGL 2) in the browser. Only GL backend files include this.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

/// True for a desktop OpenGL context, false for OpenGL ES and WebGL.
inline bool GlIsDesktop() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

/// The context's version as major * 10 + minor (33 for 3.3, 30 for ES 3.0 and WebGL 2).
inline int GlVersion() {
#if defined(__EMSCRIPTEN__)
    return 30;
#else
    return epoxy_gl_version();
#endif
}

/// False where textures cannot swizzle their channels (WebGL 2 dropped it from ES 3.0).
inline constexpr bool kGlHasTextureSwizzle =
#if defined(__EMSCRIPTEN__)
    false;
#else
    true;
#endif

}  // namespace engine
