// Input fed by the window backend: SDL mouse, finger, key, text and window events.
// Relies on SDL2's event structures and SdlKeyMap.
#include <SDL_events.h>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/SdlKeyMap.h"

namespace engine {

namespace {
int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return Input::kLeftButton;
    case SDL_BUTTON_RIGHT:
      return Input::kRightButton;
    case SDL_BUTTON_MIDDLE:
      return Input::kMiddleButton;
    default:
      return -1;
  }
}

// Touch ids and finger ids are only unique together.
int64_t FingerSource(const SDL_TouchFingerEvent& f) {
  return static_cast<int64_t>((static_cast<uint64_t>(f.touchId) << 32) ^
                              static_cast<uint64_t>(f.fingerId));
}
}  // namespace

void Input::HandleSdlEvent(const SDL_Event& event) {
  auto& s = detail::State();
  switch (event.type) {
    case SDL_MOUSEMOTION:
      s.MouseMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      s.MouseMove({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
      if (event.type == SDL_MOUSEBUTTONDOWN)
        s.MouseDown(ButtonIndex(event.button.button));
      else
        s.MouseUp(ButtonIndex(event.button.button));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const glm::vec2 position = glm::vec2(event.tfinger.x, event.tfinger.y) * s.screenSize;
      const int64_t source = FingerSource(event.tfinger);
      if (event.type == SDL_FINGERDOWN)
        s.TouchDown(source, position);
      else if (event.type == SDL_FINGERMOTION)
        s.TouchMove(source, position);
      else
        s.TouchUp(source, position);
      break;
    }
    case SDL_KEYDOWN:
      if (!event.key.repeat) s.KeyDown(KeyFromSdlKeycode(event.key.keysym.sym));
      break;
    case SDL_KEYUP:
      s.KeyUp(KeyFromSdlKeycode(event.key.keysym.sym));
      break;
    case SDL_TEXTINPUT:
      s.inputString += event.text.text;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s.ReleaseAllHeld();
      break;
    case SDL_QUIT:
      s.quitRequested = true;
      break;
    default:
      break;
  }
}

}  // namespace engine
