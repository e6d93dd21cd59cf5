// For a test that draws with GL: SDL's offscreen driver (a picture test never needs a
// visible window), and leak checking paused while it lives. Mesa keeps a few small
// blocks per context past its end (a bare SDL context shows the same); they come from
// JIT frames LeakSanitizer cannot name. Declare it before the window backend, so the
// backend is gone before checking resumes. Relies on SDL's offscreen driver.
#pragma once

#include <stdlib.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::testing {

class OffscreenGl {
 public:
  OffscreenGl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
#ifdef __SANITIZE_ADDRESS__
    __lsan_disable();
#endif
  }
  ~OffscreenGl() {
#ifdef __SANITIZE_ADDRESS__
    __lsan_enable();
#endif
  }
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;
};

}  // namespace engine::testing
