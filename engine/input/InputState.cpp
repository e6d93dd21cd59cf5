// The primitive input operations and how a frame boundary ages them.
// Relies on nothing outside the input module.
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine::detail {

// The one instance is built on the first call and shared by every caller.
InputState& State() {
  static InputState state;
  return state;
}

// Ended touches are erased before pending ends are promoted, so each end stays visible for one
// frame. A tap that goes down and up within one frame reads Began, then Ended after the next call,
// and is gone after the one following.
void InputState::BeginFrame() {
  std::erase_if(touches, [](const TouchSlot& s) { return s.touch.phase == TouchPhase::Ended; });
  for (TouchSlot& s : touches) {
    s.touch.deltaPosition = glm::vec2(0.0f);
    s.touch.phase = s.endPending ? TouchPhase::Ended : TouchPhase::Stationary;
    s.endPending = false;
  }
  // Only the edge flags are cleared; mouseHeld and keysHeld last until a release.
  mouseDown.fill(false);
  mouseUp.fill(false);
  keysDown.reset();
  keysUp.reset();
  inputString.clear();
  scriptedClicks.clear();
  scriptedPause.reset();
}

// Skips touches that have ended or are about to, so a source pressed again in the same frame gets
// a new slot.
InputState::TouchSlot* InputState::Find(int64_t source) {
  for (TouchSlot& s : touches)
    if (s.source == source && s.touch.phase != TouchPhase::Ended && !s.endPending) return &s;
  return nullptr;
}

int InputState::FreeFingerId() const {
  // Takes the lowest free id: with 0 and 2 in use it returns 1. An ended touch holds its id until
  // BeginFrame erases it.
  for (int id = 0;; ++id) {
    const bool used = std::any_of(touches.begin(), touches.end(),
                                  [id](const TouchSlot& s) { return s.touch.fingerId == id; });
    if (!used) return id;
  }
}

void InputState::TouchDown(int64_t source, glm::vec2 position) {
  if (Find(source)) return TouchMove(source, position);
  TouchSlot slot;
  slot.source = source;
  slot.touch.fingerId = FreeFingerId();
  slot.touch.position = position;
  slot.touch.phase = TouchPhase::Began;
  touches.push_back(slot);
}

void InputState::TouchMove(int64_t source, glm::vec2 position) {
  TouchSlot* s = Find(source);
  if (!s) return;
  // Sums all moves of a frame, so it must run before position is overwritten: 0.2 to 0.3 to 0.5
  // gives 0.3.
  s->touch.deltaPosition += position - s->touch.position;
  s->touch.position = position;
  if (s->touch.phase != TouchPhase::Began) s->touch.phase = TouchPhase::Moved;
}

void InputState::TouchUp(int64_t source, glm::vec2 position) {
  TouchSlot* s = Find(source);
  if (!s) return;
  s->touch.deltaPosition += position - s->touch.position;
  s->touch.position = position;
  // A touch that began this frame keeps its Began so that no press goes unseen.
  if (s->touch.phase == TouchPhase::Began)
    s->endPending = true;
  else
    s->touch.phase = TouchPhase::Ended;
}

void InputState::MouseDown(int button) {
  // A repeated press raises no second edge.
  if (button < 0 || button >= static_cast<int>(mouseHeld.size()) || mouseHeld[button]) return;
  mouseHeld[button] = true;
  mouseDown[button] = true;
}

void InputState::MouseUp(int button) {
  if (button < 0 || button >= static_cast<int>(mouseHeld.size()) || !mouseHeld[button]) return;
  mouseHeld[button] = false;
  mouseUp[button] = true;
}

void InputState::KeyDown(Key key) {
  const auto i = static_cast<size_t>(key);
  if (key == Key::Unknown || i >= keysHeld.size() || keysHeld[i]) return;
  keysHeld[i] = true;
  keysDown[i] = true;
}

void InputState::KeyUp(Key key) {
  const auto i = static_cast<size_t>(key);
  if (key == Key::Unknown || i >= keysHeld.size() || !keysHeld[i]) return;
  keysHeld[i] = false;
  keysUp[i] = true;
}

void InputState::ReleaseAllHeld() {
  // Going through KeyUp and MouseUp raises the release edges for whatever was held; touches are
  // left alone.
  for (int k = 0; k < kKeyCount; ++k) KeyUp(static_cast<Key>(k));
  for (int b = 0; b < static_cast<int>(mouseHeld.size()); ++b) MouseUp(b);
}

void InputState::PointerPress(glm::vec2 position) {
  TouchDown(kScriptPointer, position);
  MouseMove(position);
  MouseDown(0);
}

void InputState::PointerMove(glm::vec2 position) {
  // Without a press this does nothing, yet the mouse position still follows.
  TouchMove(kScriptPointer, position);
  MouseMove(position);
}

void InputState::PointerRelease() {
  // Ends the touch where it last was, adding no movement.
  if (TouchSlot* s = Find(kScriptPointer)) TouchUp(kScriptPointer, s->touch.position);
  MouseUp(0);
}

}  // namespace engine::detail
