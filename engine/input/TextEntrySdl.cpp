// The desktop's text entry: SDL's text input (and the system's input method) on only while a
// field has focus, so a game key never opens a composition window.
// Relies on SDL2's keyboard functions; without SDL's video (headless) there is nothing to do.
#include <SDL.h>

#include "engine/input/InputState.h"

namespace engine::detail {

void ShowTextEntry(bool on) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace engine::detail
