// Screen sleep on the desktop: SDL's screen-saver switch.
// Relies on SDL2's hint (for a video subsystem started later) and SDL_DisableScreenSaver.
#include "engine/platform/ScreenSleepSdl.h"

#include <SDL.h>

namespace engine {

void ScreenSleepSdl::NeverSleep() {
  // The hint covers a window opened after this call; the call covers one already open.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  SDL_DisableScreenSaver();
}

}  // namespace engine
