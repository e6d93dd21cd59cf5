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

// Every event becomes the script event a recording writes for it, and is
// carried out as that event, so a replay of the recording does exactly the same.
void Input::HandleSdlEvent(const SDL_Event& event) {
  ScriptEvent e;
  auto apply = [&e](ScriptAction action) {
    e.action = action;
    detail::Apply(e);
  };
  auto mouseAt = [&](Sint32 x, Sint32 y) {
    e.devicePosition = glm::dvec2(x, y) / glm::dvec2(detail::State().screenSize);
    apply(ScriptAction::MouseMove);
  };
  switch (event.type) {
    case SDL_MOUSEMOTION:
      mouseAt(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseAt(event.button.x, event.button.y);
      e.button = ButtonIndex(event.button.button);
      if (e.button < 0) break;
      apply(event.type == SDL_MOUSEBUTTONDOWN ? ScriptAction::MouseDown : ScriptAction::MouseUp);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      e.devicePosition = glm::dvec2(event.tfinger.x, event.tfinger.y);
      e.source = FingerSource(event.tfinger);
      apply(event.type == SDL_FINGERDOWN     ? ScriptAction::TouchDown
            : event.type == SDL_FINGERMOTION ? ScriptAction::TouchMove
                                             : ScriptAction::TouchUp);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      e.key = KeyFromSdlKeycode(event.key.keysym.sym);
      if (e.key == Key::Unknown || (event.type == SDL_KEYDOWN && event.key.repeat)) break;
      apply(event.type == SDL_KEYDOWN ? ScriptAction::KeyDown : ScriptAction::KeyUp);
      break;
    case SDL_TEXTINPUT:
      e.text = event.text.text;
      apply(ScriptAction::Text);
      // Typed text ends what was being composed, whether or not the method says so.
      detail::State().composition.clear();
      break;
    case SDL_TEXTEDITING:
      detail::State().composition = event.edit.text;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) apply(ScriptAction::ReleaseAll);
      break;
    case SDL_QUIT:
      apply(ScriptAction::Quit);
      break;
    default:
      break;
  }
}

}  // namespace engine
