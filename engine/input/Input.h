// Input: touches, mouse, keys and typed text this frame, from SDL events or an input script.
// Relies on InputScript, Key, Touch and Platform; the window backend feeds it SDL events.
#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/input/Key.h"
#include "engine/input/Platform.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace engine {

// One of the engine's documented singletons: there is one player and one screen.
//
// The app runs this each frame, before Scene::Frame:
//   Input::BeginFrame();              // this-frame flags from the last frame go
//   Input::ApplyScript(frameIndex);   // frames run so far, from 0
//   backend.PumpEvents(scene);        // a window backend calls HandleSdlEvent per event
// and acts on quitRequested() and scriptedPause() afterwards. SetScreenSize is
// called at start and on every resize, with the size in pixels.
//
// A pointer press, scripted or from a finger, shows both as a touch and as mouse
// button 0 (SDL turns fingers into mouse events too), so game code that checks
// either works the same headless and windowed. A real mouse is only a mouse.
class Input {
 public:
  // Mouse buttons as GetMouseButton numbers them.
  static constexpr int kLeftButton = 0;
  static constexpr int kRightButton = 1;
  static constexpr int kMiddleButton = 2;
  static constexpr int kMouseButtonCount = 3;

  // --- Frame protocol ---
  static void BeginFrame();
  static void ApplyScript(int frameIndex);
  static void HandleSdlEvent(const SDL_Event& event);
  static void SetScreenSize(int width, int height);
  static glm::vec2 screenSize();

  // --- Scripts ---
  // Throws std::runtime_error "file:line: message" for a malformed line.
  static void LoadScript(const std::string& path);
  static void SetScript(InputScript script);
  static const InputScript& script();

  // --- Queries; positions in pixels, origin top left, y down ---
  static int touchCount();
  // Throws std::out_of_range for an index outside 0..touchCount()-1.
  static const Touch& GetTouch(int index);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 mousePosition();
  // GetKeyDown(Key::Escape) is also Android's back key.
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // UTF-8 text typed this frame, for input fields (editing keys come as keys).
  static const std::string& inputString();
  // The text an input method is composing (SDL_TEXTEDITING), shown by the focused field until
  // it is typed (as inputString) or dropped. It changes nothing in the game, so recordings
  // leave it out: the text it ends as is recorded as typed.
  static const std::string& compositionString();

  // --- Text entry ---
  // The app says each frame whether a text field has focus. Only then is the platform's text
  // input on (an input method, a phone's keyboard), and game code leaves the keys alone.
  static void SetTextEntry(bool on);
  static bool textEntry();

  static Platform platform();
  // Lets tests and tools pretend to be another device; nullopt goes back to the real one.
  static void SetPlatformOverride(std::optional<Platform> platform);

  // --- What the script asks of others this frame ---
  // UI element paths to tap; the UI resolves them and calls SimulateTap.
  static const std::vector<std::string>& scriptedClicks();
  // true for "pause", false for "resume", nothing on other frames.
  static std::optional<bool> scriptedPause();
  // Stays true once a script's "quit" or the platform's quit event arrived.
  static bool quitRequested();
  static void RequestQuit();

  // A pointer press at a pixel position now and its release next frame, as a
  // scripted tap is; the release happens in the next ApplyScript.
  static void SimulateTap(glm::vec2 pixelPosition);

  // --- Other input sources (a pilot in the app) ---
  // The scripted pointer, pressed, moved and released as a finger would, at pixel positions.
  static void PressPointer(glm::vec2 pixelPosition);
  static void MovePointer(glm::vec2 pixelPosition);
  static void ReleasePointer();
  // The application lost (true) or regained (false) focus; reported as scriptedPause().
  static void NotifyPause(bool paused);

  // --- Recording ---
  // Hears every event the input layer applies, as a script event of the frame it
  // arrived in (ApplyScript's frame): script events as written, device events in
  // their own line forms, positions as the fractions that were applied. Scripted
  // frame durations are not input and are not passed on. Empty stops recording.
  static void SetRecorder(std::function<void(const ScriptEvent&)> recorder);

  // Forgets everything, the script and the screen size included (tests, restarts).
  static void Reset();
};

}  // namespace engine
