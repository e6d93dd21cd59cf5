// The GL entry points the renderer calls: libepoxy on the desktop (GL 3.3 core or
// GLES 3.0, loaded at run time), the GLES 3.0 headers on WebGL2 in the browser.
// Relies on libepoxy or emscripten's GLES3 headers.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// Desktop GL takes "#version 330 core"; GLES and WebGL2 take "#version 300 es".
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

}  // namespace engine
