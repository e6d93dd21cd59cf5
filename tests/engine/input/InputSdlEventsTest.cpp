// Checks that SDL mouse, finger, key, text and window events, built by hand
// without a window, update what Input reports. Relies on GoogleTest, SDL2's event types.
#include <SDL.h>
#include <SDL_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {
namespace {

// Drives Input with hand-filled SDL_Event values passed straight to Input::HandleSdlEvent, then
// reads the outcome through Input's static getters. That state is static and so outlives a test,
// which is why the fixture resets it before each one. Presses, releases, touch phases and typed
// text are reported per frame, so a test calls NextFrame wherever it needs the last step's
// one-frame results to expire while held state carries on. The parameterised suite reuses the same
// helpers to check single key mappings.
class InputSdlEvents : public ::testing::Test {
 protected:
  // Reset comes first to drop whatever the previous test left behind. Width and height differ so
  // that a finger position scaled by the wrong axis gives a wrong number.
  void SetUp() override {
    Input::Reset();
    Input::SetScreenSize(1000, 500);
    Input::BeginFrame();
  }
  static void NextFrame() { Input::BeginFrame(); }

  static void Mouse(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    Input::HandleSdlEvent(e);
  }
  // x and y are fractions of the window, as SDL reports fingers, whereas Mouse takes pixels. The
  // finger id is an arbitrary SDL number that Input is expected to replace with a small one.
  static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Input::HandleSdlEvent(e);
  }
  // A non-zero repeat is how SDL marks a key-down produced by holding the key.
  static void KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    Input::HandleSdlEvent(e);
  }
};

TEST_F(InputSdlEvents, MouseButtonsAndPosition) {
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  EXPECT_TRUE(Input::GetMouseButton(Input::kLeftButton));
  EXPECT_TRUE(Input::GetMouseButtonDown(Input::kLeftButton));
  EXPECT_FALSE(Input::GetMouseButton(Input::kRightButton));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));

  // The new frame ends the "down" report but not the held state, which the checks after the motion
  // event tell apart.
  NextFrame();
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 30;
  motion.motion.y = 40;
  Input::HandleSdlEvent(motion);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 40));

  // SDL numbers the right button 3 while Input uses 1, so the mapping is not a plain subtraction.
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::touchCount(), 0) << "a mouse is not a touch";
}

TEST_F(InputSdlEvents, FingersAreTouchesInPixels) {
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
  ASSERT_EQ(Input::touchCount(), 1);
  // 0.5 * 1000 = 500 across and 0.25 * 500 = 125 down.
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(500, 125));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // SDL's 77 becomes 0, the lowest free id; 78 gets 1 below because 0 is still held.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

  NextFrame();
  Finger(SDL_FINGERDOWN, 78, 1.0f, 1.0f);
  Finger(SDL_FINGERMOTION, 77, 0.6f, 0.25f);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // (0.6 - 0.5) * 1000 = 100 pixels since the previous frame.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(100, 0));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  NextFrame();
  Finger(SDL_FINGERUP, 77, 0.6f, 0.25f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // Finger 78 sent no event this frame, so its phase falls from Began to Stationary by itself.
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

  // The lifted finger's id is free again once its touch has gone.
  NextFrame();
  // Finger 78 has moved up to index 0 but keeps id 1, so the new touch sits at index 1 with id 0.
  // Index and fingerId must not be used for one another.
  Finger(SDL_FINGERDOWN, 79, 0.0f, 0.0f);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

// With both events in one frame, the end is held back to the next frame. Code that polls once per
// frame therefore sees Began, then Ended, and the touch disappears only after that.
TEST_F(InputSdlEvents, AQuickTapWithinOneFrameStillBegins) {
  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  NextFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  NextFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSdlEvents, KeysIgnoreRepeats) {
  KeyEvent(SDL_KEYDOWN, SDLK_SPACE);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  NextFrame();
  KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1);
  EXPECT_TRUE(Input::GetKey(Key::Space));
  EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "auto-repeat is not a new press";
  KeyEvent(SDL_KEYUP, SDLK_SPACE);
  EXPECT_FALSE(Input::GetKey(Key::Space));
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
}

struct KeyCase {
  SDL_Keycode sym;
  Key key;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from InputSdlEvents.
class SdlKeys : public InputSdlEvents, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SdlKeys, MapToEngineKeys) {
  KeyEvent(SDL_KEYDOWN, GetParam().sym);
  EXPECT_TRUE(Input::GetKeyDown(GetParam().key)) << KeyName(GetParam().key);
}

// Android's back button is Escape.
INSTANTIATE_TEST_SUITE_P(
    Input, SdlKeys,
    ::testing::Values(KeyCase{SDLK_AC_BACK, Key::Escape}, KeyCase{SDLK_ESCAPE, Key::Escape},
                      KeyCase{SDLK_p, Key::P}, KeyCase{SDLK_o, Key::O}, KeyCase{SDLK_z, Key::Z},
                      KeyCase{SDLK_0, Key::Digit0}, KeyCase{SDLK_9, Key::Digit9},
                      KeyCase{SDLK_F11, Key::F11}, KeyCase{SDLK_F12, Key::F12},
                      KeyCase{SDLK_KP_ENTER, Key::Return}, KeyCase{SDLK_BACKSPACE, Key::Backspace},
                      KeyCase{SDLK_LEFT, Key::Left}));

TEST_F(InputSdlEvents, TextArrivesAsUtf8ForOneFrame) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "h");
  Input::HandleSdlEvent(e);
  // One character in two bytes. Both events fall in the same frame, so the second must append to
  // the first rather than replace it.
  std::strcpy(e.text.text, "\xC3\xA9");  // é
  Input::HandleSdlEvent(e);
  EXPECT_EQ(Input::inputString(), "h\xC3\xA9");
  NextFrame();
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputSdlEvents, CompositionShowsUntilTypedOrEntryEndsAndIsNotRecorded) {
  std::vector<std::string> heard;
  // The lambda refers to the local vector while Input's recorder is static, so it has to be
  // removed before this test returns.
  Input::SetRecorder([&](const engine::ScriptEvent& e) { heard.push_back(e.text); });
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  std::strcpy(e.edit.text, "ni");
  Input::HandleSdlEvent(e);
  NextFrame();
  EXPECT_EQ(Input::compositionString(), "ni") << "a composition lasts across frames";
  EXPECT_EQ(Input::inputString(), "");
  // Typed text replaces the composition: one event clears compositionString and fills inputString.
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "你");
  Input::HandleSdlEvent(e);
  EXPECT_EQ(Input::compositionString(), "");
  EXPECT_EQ(Input::inputString(), "你");
  EXPECT_EQ(heard, std::vector<std::string>{"你"}) << "only the typed text is recorded";

  e.type = SDL_TEXTEDITING;
  std::strcpy(e.edit.text, "ha");
  Input::HandleSdlEvent(e);
  Input::SetTextEntry(false);
  EXPECT_EQ(Input::compositionString(), "") << "a field that lost focus shows no composition";
  Input::SetRecorder({});
}

// SDL's text input (and with it the system's input method) is on only while a field has focus.
TEST_F(InputSdlEvents, TextEntryTurnsSdlTextInputOnAndOff) {
  // The final 0 keeps a driver already chosen in the environment; the dummy one lets video start
  // without a display.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  SDL_StartTextInput();  // as SDL starts a desktop: on
  // Covers both transitions as well as a repeated true, which must leave text input on. The first
  // false has real work to do because SDL was just switched on.
  for (const bool on : {false, true, true, false}) {
    Input::SetTextEntry(on);
    EXPECT_EQ(Input::textEntry(), on);
    EXPECT_EQ(SDL_IsTextInputActive() == SDL_TRUE, on);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(InputSdlEvents, LosingFocusLetsGoOfEverything) {
  KeyEvent(SDL_KEYDOWN, SDLK_SPACE);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
  // Moves past the frame of the presses, so both inputs are merely held when focus goes.
  NextFrame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Input::HandleSdlEvent(e);
  EXPECT_FALSE(Input::GetKey(Key::Space));
  // The forced release is reported like an ordinary key-up, so code waiting for one is not left
  // hanging.
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputSdlEvents, QuitEventRequestsQuit) {
  EXPECT_FALSE(Input::quitRequested());
  SDL_Event e{};
  e.type = SDL_QUIT;
  Input::HandleSdlEvent(e);
  EXPECT_TRUE(Input::quitRequested());
}

}  // namespace
}  // namespace engine
