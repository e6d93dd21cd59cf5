// Translation of SDL key codes to the engine's keys.
// Relies on SDL2's keyboard definitions.
#include "engine/input/SdlKeyMap.h"

#include <SDL_keycode.h>

namespace engine {

namespace {
// Turns an SDL key code into a Key. Letters, digits and function keys are consecutive runs on both
// sides, so KeyFromSdlKeycode tests the range and Offset adds the distance to the run's first Key;
// the rest go through a switch. Offset checks nothing itself, and reordering a run in Key would
// break the mapping.
Key Offset(Key first, int32_t steps) {
  return static_cast<Key>(static_cast<int>(first) + static_cast<int>(steps));
}
}  // namespace

Key KeyFromSdlKeycode(int32_t keycode) {
  // SDLK_c lies 2 past SDLK_a, so it becomes Key::A + 2, which is Key::C.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return Offset(Key::A, keycode - SDLK_a);
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return Offset(Key::Digit0, keycode - SDLK_0);
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return Offset(Key::F1, keycode - SDLK_F1);
  switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // Android's back button
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    // Both enter keys collapse into one Key, so callers cannot tell them apart.
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      return Key::Unknown;
  }
}

}  // namespace engine
