// Recorded input replays exactly: every line form reads back to itself, header
// lines survive the trip, malformed lines name file and line, and device events
// played through SDL leave the same state frame by frame when their recording
// is replayed as a script. Relies on GoogleTest, SDL2's event types and engine/input.
#include <SDL_events.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

TEST(InputScriptLines, EveryLineFormReadsBackToItself) {
  for (const char* line : {
           "3 press 0.25 0.75",
           "3 move 0.1 0.2",
           "3 release",
           "4 hold-key Space",
           "4 release-key Escape",
           "5 click Main Menu/Buttons/Settings",
           "6 pause",
           "6 resume",
           "7 quit",
           "8 dt 0.016666668",
           "8 dt 0",
           "9 touch-down -4294967295 0.3 0.4",
           "9 touch-move 12 1.25 -0.5",  // a drag held past the screen's edge
           "9 touch-up 12 0.5 0.5",
           "10 mouse-down right",
           "10 mouse-up middle",
           "10 mouse-move 0.4663250366032211 0.1",
           "11 text a\\x20b\\x23c\\x5c\\xc3\\xa9",
           "12 release-all",
       }) {
    const InputScript script = InputScript::Parse(line, "case.txt");
    ASSERT_EQ(script.events().size(), 1u) << line;
    EXPECT_EQ(InputScript::Format(script.events()[0]), line);
  }
}

TEST(InputScriptLines, TextEscapesCarryAnyBytes) {
  const InputScript script =
      InputScript::Parse("0 text \\x20#\\x5c\\x23\\xe4\\xb8\\xad", "case.txt");
  ASSERT_EQ(script.events().size(), 1u);
  EXPECT_EQ(script.events()[0].text, " ");  // '#' still starts a comment
  const InputScript all = InputScript::Parse("0 text \\x20\\x5c\\x23\\xe4\\xb8\\xad", "case.txt");
  EXPECT_EQ(all.events()[0].text, " \\#\xe4\xb8\xad");
}

TEST(InputScriptLines, HeaderLinesReadBackAndFrameTimesAreFound) {
  const std::string header =
      "version 0.1.0\n"
      "seed 18446744073709551615\n"
      "window 2400x1080\n"
      "clock 1798217573941 -18000\n"
      "setting config.server=https://x.example/a\\x20b\\x23c\n"
      "setting ads.network=local\n"
      "pref Gems int 1000020\n"
      "pref Empty text -\n"
      "pref Dash text \\x2d\n"
      "pref Odd\\x20key text a\\x20b\\x23\n";
  const InputScript script = InputScript::Parse(
      "# recorded\n" + header + "0 dt 0.25\n0 press 0.5 0.5\n2 dt 0.125\n", "rec.txt");
  EXPECT_EQ(InputScript::Format(script.header()), header);
  EXPECT_EQ(script.header().seed->line, 3);
  ASSERT_EQ(script.header().settings.size(), 2u);
  EXPECT_EQ(script.header().settings[0].value.second, "https://x.example/a b#c");
  ASSERT_EQ(script.header().preferences.size(), 4u);
  EXPECT_EQ(script.header().preferences[0].value.intValue, 1000020);
  EXPECT_EQ(script.header().preferences[1].value.textValue, "");
  EXPECT_EQ(script.header().preferences[2].value.textValue, "-");
  EXPECT_EQ(script.header().preferences[3].value.key, "Odd key");
  EXPECT_EQ(script.FrameTimeAt(0), 0.25f);
  EXPECT_EQ(script.FrameTimeAt(1), std::nullopt);
  EXPECT_EQ(script.FrameTimeAt(2), 0.125f);
  EXPECT_EQ(script.fileName(), "rec.txt");
}

TEST(InputScriptLines, MalformedLinesNameFileAndLine) {
  struct Case {
    const char* text;
    const char* where;
    const char* says;
  };
  for (const Case& c : {
           Case{"0 dt abc", "case.txt:1:", "duration must be a number"},
           Case{"0 dt -0.5", "case.txt:1:", "from 0 to 1 seconds"},
           Case{"0 dt 2", "case.txt:1:", "from 0 to 1 seconds"},
           Case{"0 dt nan", "case.txt:1:", "must be a number"},
           Case{"0 dt inf", "case.txt:1:", "must be a number"},
           Case{"0 dt", "case.txt:1:", "'dt' takes"},
           Case{"0 dt 0.1 0.2", "case.txt:1:", "'dt' takes"},
           Case{"0 dt 0.1\n\n0 dt 0.1", "case.txt:3:", "already has a duration (line 1)"},
           Case{"0 press 0.5 0.5\nseed 3", "case.txt:2:", "before the first event"},
           Case{"seed 1\nseed 2", "case.txt:2:", "second 'seed' line (the first is line 1)"},
           Case{"seed x", "case.txt:1:", "whole number"},
           Case{"window 0x5", "case.txt:1:", "above 0"},
           Case{"window 800", "case.txt:1:", "WxH"},
           Case{"clock 1", "case.txt:1:", "'clock' takes"},
           Case{"setting =v", "case.txt:1:", "KEY=VALUE"},
           Case{"pref Gems float 1.5", "case.txt:1:", "'int' or 'text'"},
           Case{"pref Gems int many", "case.txt:1:", "whole number"},
           Case{"0 text a\\q", "case.txt:1:", "escape"},
           Case{"0 mouse-down thumb", "case.txt:1:", "unknown mouse button"},
           Case{"0 touch-down x 0.5 0.5", "case.txt:1:", "touch source"},
           Case{"0 mouse-move 0.5 inf", "case.txt:1:", "must be a number"},
       }) {
    try {
      InputScript::Parse(c.text, "case.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(c.where, 0), 0u) << c.text << " -> " << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << c.text << " -> " << message;
    }
  }
}

// Everything game code can read in a frame, floats in full.
std::string Snapshot() {
  std::string out;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    out += fmt::format("touch {} phase {} at {},{} moved {},{}; ", t.fingerId,
                       static_cast<int>(t.phase), t.position.x, t.position.y, t.deltaPosition.x,
                       t.deltaPosition.y);
  }
  for (int b = 0; b < Input::kMouseButtonCount; ++b)
    out += fmt::format("b{} {}{}{} ", b, Input::GetMouseButton(b), Input::GetMouseButtonDown(b),
                       Input::GetMouseButtonUp(b));
  out += fmt::format("mouse {},{} ", Input::mousePosition().x, Input::mousePosition().y);
  for (Key k : {Key::Space, Key::Escape, Key::A})
    out += fmt::format("{} {}{}{} ", KeyName(k), Input::GetKey(k), Input::GetKeyDown(k),
                       Input::GetKeyUp(k));
  out += "text '" + Input::inputString() + "' ";
  out += fmt::format("clicks {} pause {} quit {}", Input::scriptedClicks().size(),
                     Input::scriptedPause() ? (*Input::scriptedPause() ? 1 : 0) : -1,
                     Input::quitRequested());
  return out;
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 3;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}
SDL_Event TextEvent(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  return e;
}
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(InputRecording, DeviceEventsReplayFromTheirRecordingFrameByFrame) {
  // Odd screen sizes make pixel -> fraction -> pixel lose a step on many positions.
  for (const glm::ivec2 screen :
       {glm::ivec2(1366, 768), glm::ivec2(2400, 1080), glm::ivec2(997, 601)}) {
    SCOPED_TRACE(fmt::format("{}x{}", screen.x, screen.y));
    std::vector<std::vector<SDL_Event>> frames;
    for (int i = 0; i < 40; ++i) {
      const int x = 7 + i * 31, y = 3 + i * 17;
      frames.push_back({Mouse(SDL_MOUSEMOTION, x, y)});
    }
    frames[1].push_back(Mouse(SDL_MOUSEBUTTONDOWN, 637, 411));
    frames[2].push_back(Mouse(SDL_MOUSEBUTTONUP, -12, 900));  // released off the window
    frames[3] = {Finger(SDL_FINGERDOWN, 5, 0.1234567f, 0.7654321f),
                 Finger(SDL_FINGERDOWN, 9, 0.3f, 0.3f)};
    frames[4] = {Finger(SDL_FINGERMOTION, 5, 0.2f, 0.71f), Finger(SDL_FINGERUP, 9, 0.31f, 0.3f)};
    frames[5] = {Finger(SDL_FINGERDOWN, 6, 0.9f, 0.1f), Finger(SDL_FINGERUP, 6, 0.9f, 0.1f)};
    frames[6] = {KeyEvent(SDL_KEYDOWN, SDLK_SPACE), TextEvent("a #b\\"),
                 KeyEvent(SDL_KEYDOWN, SDLK_a)};
    frames[7] = {KeyEvent(SDL_KEYUP, SDLK_SPACE),
                 Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)};
    frames[8] = {Window(SDL_WINDOWEVENT_FOCUS_LOST)};
    frames[9] = {Finger(SDL_FINGERUP, 5, 0.2f, 0.71f)};

    Input::Reset();
    Input::SetScreenSize(screen.x, screen.y);
    std::string recording;
    Input::SetRecorder([&](const ScriptEvent& e) { recording += InputScript::Format(e) + "\n"; });
    Input::SetScript(
        InputScript::Parse("2 click Main Menu/ScreenButton\n8 pause\n9 resume\n", "s"));
    std::vector<std::string> live;
    for (size_t f = 0; f < frames.size(); ++f) {
      Input::BeginFrame();
      Input::ApplyScript(static_cast<int>(f));
      for (const SDL_Event& e : frames[f]) Input::HandleSdlEvent(e);
      if (f == 10) Input::PressPointer({101.0f, 33.0f});
      if (f == 12) Input::ReleasePointer();
      live.push_back(Snapshot());
    }
    Input::SetRecorder({});

    Input::Reset();
    Input::SetScreenSize(screen.x, screen.y);
    Input::SetScript(InputScript::Parse(recording, "recording"));
    for (size_t f = 0; f < frames.size(); ++f) {
      Input::BeginFrame();
      Input::ApplyScript(static_cast<int>(f));
      ASSERT_EQ(Snapshot(), live[f]) << "frame " << f << "\n" << recording;
    }
  }
}

TEST(InputRecording, AWindowRunSeesTheMousePixelsThePlayerMade) {
  // The recorded fraction is what is applied live too, so it must give the pixel back.
  for (const glm::ivec2 screen :
       {glm::ivec2(1366, 768), glm::ivec2(997, 601), glm::ivec2(1080, 1920)}) {
    Input::Reset();
    Input::SetScreenSize(screen.x, screen.y);
    int wrong = 0;
    for (int p = -50; p <= screen.x + 50; ++p) {
      Input::HandleSdlEvent(Mouse(SDL_MOUSEMOTION, p, screen.y - 1));
      wrong += Input::mousePosition() != glm::vec2(p, screen.y - 1);
    }
    EXPECT_EQ(wrong, 0) << screen.x << "x" << screen.y;
  }
}

TEST(InputRecording, TheRecorderWritesHeaderFrameTimesEventsAndAClosingQuit) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / fmt::format("aerolune-rec-{}.txt", ::getpid());
  Input::Reset();
  ScriptHeader header;
  header.seed = {{42, 0}};
  {
    InputRecorder recorder(path.string(), header);
    for (int f = 0; f < 3; ++f) {
      recorder.FrameTime(f, 0.5f / static_cast<float>(f + 1));
      Input::BeginFrame();
      Input::ApplyScript(f);
      if (f == 1) Input::PressPointer({640.0f, 360.0f});
    }
    recorder.Finish(3);
    Input::PressPointer({0.0f, 0.0f});  // after the end: not written
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(path);
  EXPECT_EQ(text.str(),
            "# Recorded input: replay it with --input\n"
            "seed 42\n"
            "0 dt 0.5\n"
            "1 dt 0.25\n"
            "1 press 0.5 0.5\n"
            "2 dt 0.16666667\n"
            "3 quit\n");
  EXPECT_THROW(InputRecorder("/no/such/dir/rec.txt", header), std::runtime_error);
}

}  // namespace
}  // namespace engine
