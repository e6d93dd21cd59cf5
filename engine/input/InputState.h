// The state behind Input and the primitive operations SDL events and scripts share.
// Relies on Touch and Key; used only inside the input module.
#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/input/Key.h"
#include "engine/input/Platform.h"
#include "engine/input/Touch.h"

namespace engine::detail {

class InputState {
 public:
  // The scripted pointer is a touch of its own, apart from every real finger.
  static constexpr int64_t kScriptPointer = INT64_MIN;

  void BeginFrame();

  // A finger (or the scripted pointer) by its source id.
  void TouchDown(int64_t source, glm::vec2 position);
  void TouchMove(int64_t source, glm::vec2 position);
  void TouchUp(int64_t source, glm::vec2 position);

  void MouseDown(int button);
  void MouseUp(int button);
  void MouseMove(glm::vec2 position) { mousePosition = position; }
  void KeyDown(Key key);
  void KeyUp(Key key);
  // Focus went elsewhere: nothing stays held that the player let go of unseen.
  void ReleaseAllHeld();

  // The scripted pointer: a touch and mouse button 0 at once.
  void PointerPress(glm::vec2 position);
  void PointerMove(glm::vec2 position);
  void PointerRelease();

  struct TouchSlot {
    int64_t source = 0;
    Touch touch;
    bool endPending = false;  // ended in the frame it began; reported as ended next frame
  };
  std::vector<TouchSlot> touches;
  std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
  glm::vec2 mousePosition{0.0f};
  std::bitset<kKeyCount> keysHeld, keysDown, keysUp;
  std::string inputString;
  // An input method's text being composed; kept across frames until it changes.
  std::string composition;
  bool textEntry = false;
  // What the platform was last told (nothing yet after a start or a reset).
  std::optional<bool> textEntryShown;

  glm::vec2 screenSize{1280.0f, 720.0f};
  InputScript script;
  std::vector<std::string> scriptedClicks;
  std::optional<bool> scriptedPause;
  bool quitRequested = false;
  bool pendingTapRelease = false;
  int frame = 0;  // the frame ApplyScript last ran for
  std::function<void(const ScriptEvent&)> recorder;
  std::optional<Platform> platformOverride;

 private:
  TouchSlot* Find(int64_t source);
  int FreeFingerId() const;
};

InputState& State();

// Turns the platform's text input on or off: SDL's text events and input method, and on a
// phone its on-screen keyboard. Each platform edge has its own.
void ShowTextEntry(bool on);

// Carries out one event on the state, as a script line or a device event asks,
// and tells the recorder. Positions are screen fractions.
void Apply(const ScriptEvent& event);

// The fraction of the screen that Apply turns back into exactly this pixel
// position wherever a float allows it, so recorded device positions replay unchanged.
glm::vec2 ToFraction(glm::vec2 pixels);

}  // namespace engine::detail
