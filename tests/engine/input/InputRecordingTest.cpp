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

// Each line goes through Parse and then Format and must come back character for character, so the
// cases are spelled exactly as Format writes them, for example 1e-06 rather than 0.000001.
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
           "8 dt 1e-06",
           "9 touch-down -4294967295 0.3 0.4",
           "9 touch-move 12 1.25 -0.5",  // a drag held past the screen's edge
           "9 touch-up 12 0.5 0.5",
           "10 mouse-down right",
           "10 mouse-up middle",
           "10 mouse-move 0.4663250366032211 0.1",
           "11 text a\\x20b\\x23c\\x5c\\xc3\\xa9",
           "12 release-all",
           "13 digest score=4 gems=20 player=-1.5,0.25 streak=0 corridor=00ff00ff00ff00ff",
           "14 end score=4 gems=20 player=- streak=0 corridor=00ff00ff00ff00ff",
       }) {
    const InputScript script = InputScript::Parse(line, "case.txt");
    // An assertion that ends the test is needed here, because the next check indexes the first
    // event and an empty list would be read out of bounds.
    ASSERT_EQ(script.events().size(), 1u) << line;
    EXPECT_EQ(InputScript::Format(script.events()[0]), line);
  }
}

TEST(InputScriptLines, TextEscapesCarryAnyBytes) {
  // The raw '#' after the escaped space cuts the line there, so the text is a single space and the
  // escapes behind the '#' are dropped with the comment.
  const InputScript script =
      InputScript::Parse("0 text \\x20#\\x5c\\x23\\xe4\\xb8\\xad", "case.txt");
  ASSERT_EQ(script.events().size(), 1u);
  EXPECT_EQ(script.events()[0].text, " ");  // '#' still starts a comment
  // Without the raw '#', the escapes decode to six bytes: a space, a backslash, a '#' and the
  // three bytes of one UTF-8 character.
  const InputScript all = InputScript::Parse("0 text \\x20\\x5c\\x23\\xe4\\xb8\\xad", "case.txt");
  EXPECT_EQ(all.events()[0].text, " \\#\xe4\xb8\xad");
}

TEST(InputScriptLines, HeaderLinesReadBackAndFrameTimesAreFound) {
  // Format is compared with this whole string, so the lines must stand in the order Format writes
  // them. The seed is the largest unsigned 64-bit value. A bare "-" stands for empty text, which
  // is why a preference whose text really is a dash is written as \x2d.
  const std::string header =
      "version 0.1.0\n"
      "content 0123456789abcdef\n"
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
      "# recorded\n" + header + "0 dt 0.25\n0 press 0.5 0.5\n2 dt 0.125\n3 end s\n", "rec.txt");
  EXPECT_EQ(InputScript::Format(script.header()), header);
  EXPECT_EQ(script.header().seed->line, 4);
  ASSERT_EQ(script.header().settings.size(), 2u);
  EXPECT_EQ(script.header().settings[0].value.second, "https://x.example/a b#c");
  ASSERT_EQ(script.header().preferences.size(), 4u);
  EXPECT_EQ(script.header().preferences[0].value.intValue, 1000020);
  EXPECT_EQ(script.header().preferences[1].value.textValue, "");
  EXPECT_EQ(script.header().preferences[2].value.textValue, "-");
  EXPECT_EQ(script.header().preferences[3].value.key, "Odd key");
  EXPECT_EQ(script.FrameTimeAt(0), 0.25f);
  // Frame times are looked up by frame number and not by position in the list. Frame 1 has no dt
  // line and yields nothing, although a second dt line exists for frame 2.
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
           Case{"0 dt -0.5", "case.txt:1:", "above 0 and at most 1 second"},
           Case{"0 dt 2", "case.txt:1:", "above 0 and at most 1 second"},
           Case{"0 dt 0", "case.txt:1:", "above 0 and at most 1 second"},
           Case{"0 dt -0", "case.txt:1:", "above 0 and at most 1 second"},
           Case{"0 dt nan", "case.txt:1:", "must be a number"},
           Case{"0 dt inf", "case.txt:1:", "must be a number"},
           Case{"0 dt", "case.txt:1:", "'dt' takes"},
           Case{"0 dt 0.1 0.2", "case.txt:1:", "'dt' takes"},
           Case{"0 dt 0.1\n\n0 dt 0.1", "case.txt:3:", "already has a duration (line 1)"},
           Case{"0 press 0.5 0.5\nseed 3", "case.txt:2:", "before the first event"},
           Case{"seed 1\nseed 2", "case.txt:2:", "second 'seed' line (the first is line 1)"},
           Case{"seed x", "case.txt:1:", "whole number"},
           // The command line's own limits: a size it refuses never replays either.
           Case{"window 0x5", "case.txt:1:", "at least 16 and at most 8192 pixels"},
           Case{"window 00x00", "case.txt:1:", "at least 16 and at most 8192 pixels"},
           Case{"window 16384x16384", "case.txt:1:", "at most 8192 pixels"},
           Case{"window 100000x100000", "case.txt:1:", "at most 8192 pixels"},
           Case{"window +800x600", "case.txt:1:", "WxH"},
           Case{"window 800", "case.txt:1:", "WxH"},
           Case{"clock 1", "case.txt:1:", "'clock' takes"},
           // Readings a time point cannot hold, or no place on Earth keeps.
           Case{"clock 9223372036854775808 0", "case.txt:1:", "the clock must be a whole number"},
           Case{"clock -9223372036854775808 0", "case.txt:1:", "clock must be from 0 to"},
           Case{"clock 9223372036854775807 0", "case.txt:1:", "clock must be from 0 to"},
           Case{"clock 1000000000000000 0", "case.txt:1:", "clock must be from 0 to"},
           Case{"clock -2208988800000 0", "case.txt:1:", "clock must be from 0 to"},  // 1900
           Case{"clock 1798217573941 9223372036854775807",
                "case.txt:1:", "UTC offset must be from -64800 to 64800"},
           Case{"clock 1798217573941 -9223372036854775808", "case.txt:1:", "UTC offset must be"},
           Case{"content 0123", "case.txt:1:", "16 hex digits"},
           Case{"content 0123456789ABCDEF", "case.txt:1:", "16 hex digits"},
           Case{"setting a=1\nsetting a=1",
                "case.txt:2:", "second setting of a (the first is line 1)"},
           Case{"pref Gems int 1\npref Gems text x", "case.txt:2:", "second 'pref' line for Gems"},
           Case{"0 end s\n0 quit", "case.txt:2:", "'end' (line 1) is the last line"},
           Case{"5 quit\n3 end s", "case.txt:2:", "'end' at frame 3 comes before line 1's frame 5"},
           Case{"0 end", "case.txt:1:", "'end' takes"},
           Case{"0 digest a\n0 digest a", "case.txt:2:", "frame 0 already has a digest (line 1)"},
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
      // This records a failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, so this checks a prefix,
      // while the next check accepts its phrase anywhere in the message.
      EXPECT_EQ(message.rfind(c.where, 0), 0u) << c.text << " -> " << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << c.text << " -> " << message;
    }
  }
}

// Everything game code can read in a frame, floats in full.
std::string Snapshot() {
  // The state becomes one string so that two frames can be compared with a single equality check
  // and a mismatch prints readably. fmt writes a float in the shortest form that reads back to the
  // same value, so a position that differs by the smallest step still gives a different string. A
  // new input query must be added here before the replay test can notice a difference in it.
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
  // The pause request has three states: -1 for no request, 0 for resume and 1 for pause. Clicks
  // enter as a count, so a change in their paths alone would not show.
  out += fmt::format("clicks {} pause {} quit {}", Input::scriptedClicks().size(),
                     Input::scriptedPause() ? (*Input::scriptedPause() ? 1 : 0) : -1,
                     Input::quitRequested());
  return out;
}

// SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
// for a move, button for a press or release. The button argument has no effect on a move.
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
// The touch device is fixed at 3, so in these tests fingers differ by finger id alone. Coordinates
// are fractions of the screen, unlike the pixel positions of the mouse events.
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
// snprintf cuts the text to SDL's fixed array and always ends it with a zero byte, so a long
// literal cannot overrun the event.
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

// Runs 40 frames twice for each screen size. The first run takes device events, a small script and
// direct pointer calls while a recorder collects lines; the second gets nothing but those lines.
// The snapshots of both runs must agree at every frame, so anything that changes the input state
// without being recorded makes the test fail.
TEST(InputRecording, DeviceEventsReplayFromTheirRecordingFrameByFrame) {
  // Odd screen sizes make pixel -> fraction -> pixel lose a step on many positions.
  for (const glm::ivec2 screen :
       {glm::ivec2(1366, 768), glm::ivec2(2400, 1080), glm::ivec2(997, 601)}) {
    SCOPED_TRACE(fmt::format("{}x{}", screen.x, screen.y));
    std::vector<std::vector<SDL_Event>> frames;
    // The positions climb to 1216,666 at frame 39. On the 997x601 screen x passes the right edge
    // from frame 32 on, where it is 7 + 32 * 31 = 999, so positions outside the screen are covered
    // too.
    for (int i = 0; i < 40; ++i) {
      const int x = 7 + i * 31, y = 3 + i * 17;
      frames.push_back({Mouse(SDL_MOUSEMOTION, x, y)});
    }
    // Appending keeps the frame's mouse move ahead of the button event, whereas the assignments
    // from frame 3 to frame 9 replace the move altogether.
    frames[1].push_back(Mouse(SDL_MOUSEBUTTONDOWN, 637, 411));
    frames[2].push_back(Mouse(SDL_MOUSEBUTTONUP, -12, 900));  // released off the window
    frames[3] = {Finger(SDL_FINGERDOWN, 5, 0.1234567f, 0.7654321f),
                 Finger(SDL_FINGERDOWN, 9, 0.3f, 0.3f)};
    // Finger 5 stays down from frame 3 to frame 9 while finger 9 lifts and finger 6 goes down and
    // up inside one frame, so the recording has to keep several touches apart.
    frames[4] = {Finger(SDL_FINGERMOTION, 5, 0.2f, 0.71f), Finger(SDL_FINGERUP, 9, 0.31f, 0.3f)};
    frames[5] = {Finger(SDL_FINGERDOWN, 6, 0.9f, 0.1f), Finger(SDL_FINGERUP, 6, 0.9f, 0.1f)};
    // The text holds a space, a '#' and a backslash, the characters a script line can carry only
    // as escapes.
    frames[6] = {KeyEvent(SDL_KEYDOWN, SDLK_SPACE), TextEvent("a #b\\"),
                 KeyEvent(SDL_KEYDOWN, SDLK_a)};
    frames[7] = {KeyEvent(SDL_KEYUP, SDLK_SPACE),
                 Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)};
    // Focus is lost while finger 5, the A key and the right button are still down. The finger's
    // own release arrives a frame later; the key and the button get no release event at all.
    frames[8] = {Window(SDL_WINDOWEVENT_FOCUS_LOST)};
    frames[9] = {Finger(SDL_FINGERUP, 5, 0.2f, 0.71f)};

    Input::Reset();
    Input::SetScreenSize(screen.x, screen.y);
    std::string recording;
    // Each reported event becomes one script line. The lambda holds a reference to recording, a
    // local of this loop pass, so the recorder must be taken off before the pass ends.
    Input::SetRecorder([&](const ScriptEvent& e) { recording += InputScript::Format(e) + "\n"; });
    // These scripted requests belong to the first run only. The replay is given the recording as
    // its script, so click, pause and resume must have been recorded as well for the snapshots to
    // match.
    Input::SetScript(
        InputScript::Parse("2 click Main Menu/ScreenButton\n8 pause\n9 resume\n", "s"));
    std::vector<std::string> live;
    for (size_t f = 0; f < frames.size(); ++f) {
      // The order within a frame matters: BeginFrame opens it, the script's events come next, then
      // the device events, and the snapshot is taken last. The replay keeps the same order with
      // the device step missing.
      Input::BeginFrame();
      Input::ApplyScript(static_cast<int>(f));
      for (const SDL_Event& e : frames[f]) Input::HandleSdlEvent(e);
      // The pointer calls come neither from SDL nor from a script, so this covers a third way in.
      // The press is held over frame 11 and let go in frame 12.
      if (f == 10) Input::PressPointer({101.0f, 33.0f});
      if (f == 12) Input::ReleasePointer();
      live.push_back(Snapshot());
    }
    // Taken off before the replay, which would otherwise append its own events to the recording
    // that a failure prints.
    Input::SetRecorder({});

    Input::Reset();
    Input::SetScreenSize(screen.x, screen.y);
    Input::SetScript(InputScript::Parse(recording, "recording"));
    for (size_t f = 0; f < frames.size(); ++f) {
      Input::BeginFrame();
      Input::ApplyScript(static_cast<int>(f));
      // Stops at the first frame that differs, since later frames build on its state, and prints
      // the whole recording for comparison.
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
    // Covers every column from 50 pixels left of the screen to 50 pixels right of it, for a width
    // of 1366 the positions -50 to 1416. Mismatches are counted, so a rounding fault gives one
    // failure per screen size and not hundreds.
    for (int p = -50; p <= screen.x + 50; ++p) {
      Input::HandleSdlEvent(Mouse(SDL_MOUSEMOTION, p, screen.y - 1));
      // The comparison is exact on purpose: a tolerance would hide the lost step this test looks
      // for.
      wrong += Input::mousePosition() != glm::vec2(p, screen.y - 1);
    }
    EXPECT_EQ(wrong, 0) << screen.x << "x" << screen.y;
  }
}

// Returns what has reached the file so far, which may be less than an open writer has been given.
// A file that can't be opened reads as empty text.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(InputRecording, TheRecorderWritesEachFrameWholeAsItEndsAndClosesWithTheEndLine) {
  // The process id in the name keeps test runs going on at the same time from writing to the same
  // file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / fmt::format("aerolune-rec-{}.txt", ::getpid());
  Input::Reset();
  ScriptHeader header;
  header.seed = {{42, 0}};
  std::vector<std::string> afterFrame;  // the file as each frame ended
  {
    // The recorder lives in an inner scope so that it is destroyed before the finished file is
    // read and removed.
    InputRecorder recorder(path.string(), header);
    for (int f = 0; f < 3; ++f) {
      // Gives 0.5, 0.25 and 0.16666667 for frames 0, 1 and 2. The last has no exact decimal form
      // and shows how many digits are written.
      recorder.FrameTime(f, 0.5f / static_cast<float>(f + 1));
      Input::BeginFrame();
      Input::ApplyScript(f);
      // The pixel position is recorded as the fractions 0.5 0.5, which holds for a screen of
      // 1280x720. No size is set here, so the expected text depends on the one in force after
      // Reset.
      if (f == 1) Input::PressPointer({640.0f, 360.0f});
      if (f == 2) recorder.Digest(f, "score=1 gems=2");
      recorder.EndFrame();
      // Read while the recorder is still open, so the frame's lines must have reached the file by
      // the time EndFrame returns and not just when the recorder closes.
      afterFrame.push_back(ReadFile(path));
    }
    recorder.Finish(3, "score=1 gems=3");
    Input::PressPointer({0.0f, 0.0f});  // after the end: not written
    EXPECT_FALSE(recorder.failed());
  }
  const std::string text = ReadFile(path);
  std::filesystem::remove(path);
  const std::string frames[] = {"# Recorded input: replay it with --input\nseed 42\n0 dt 0.5\n",
                                "1 dt 0.25\n1 press 0.5 0.5\n",
                                "2 dt 0.16666667\n2 digest score=1 gems=2\n"};
  // The comparisons are cumulative: each frame may only add its own lines behind those already
  // written, and the header arrives with the first frame at the latest.
  EXPECT_EQ(afterFrame[0], frames[0]);
  EXPECT_EQ(afterFrame[1], frames[0] + frames[1]);
  EXPECT_EQ(afterFrame[2], frames[0] + frames[1] + frames[2]);
  EXPECT_EQ(text, afterFrame[2] + "3 end score=1 gems=3\n");
}

TEST(InputRecording, ARecordingThatCannotBeWrittenSaysSo) {
  Input::Reset();
  EXPECT_THROW(InputRecorder("/no/such/dir/rec.txt", ScriptHeader{}), std::runtime_error);
  // A full disk takes the open but not the header.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_THROW(InputRecorder("/dev/full", ScriptHeader{}), std::runtime_error);
  }
}

// A recording (a "version" line) that stops before its end line keeps only the frames before
// the last it names: the last may have been half written when the run stopped.
TEST(InputRecording, ARecordingWithoutItsEndLineKeepsItsWholeFrames) {
  // Holds two frames with two events each; the version line is header and not an event. Cut right
  // here, the last frame named is 1, so only frame 0 counts as whole and two of the four events
  // remain.
  const std::string head = "version 0.1.0\n0 dt 0.1\n0 press 0.5 0.5\n1 dt 0.1\n1 release\n";
  struct Case {
    const char* name;
    std::string text;
    bool cut;
    int wholeFrames;  // when cut
    size_t events;
  };
  // In cutInsideTheEndLine just the final newline is missing, yet the text counts as cut: frame 2
  // is the last named, so frames 0 and 1 stay with their four events.
  const Case cases[] = {
      {"ended", head + "2 end s\n", false, 0, 5},
      {"cutInsideTheEndLine", head + "2 end s", true, 2, 4},
      {"killedBetweenFrames", head, true, 1, 2},
      {"cutInsideALine", head + "2 dt 0.", true, 2, 4},  // frame 2 begun: 1 is whole
      {"cutInsideAPosition", head + "2 dt 0.1\n2 press 0.5 0.", true, 2, 4},
      {"cutInsideTheFrameNumber", head + "2", true, 1, 2},  // frame 2 or 20? 1 is sure
      {"headerOnly", "version 0.1.0\nseed 3\n", true, 0, 0},
      // A hand-written script is no recording: its last line needs no newline.
      {"script", "0 press 0.5 0.5\n1 release", false, 0, 2},
  };
  for (const Case& c : cases) {
    const InputScript s = InputScript::Parse(c.text, "rec.txt");
    EXPECT_EQ(s.cutShort(), c.cut) << c.name;
    if (c.cut) {
      EXPECT_EQ(s.wholeFrames(), c.wholeFrames) << c.name;
      // The count of whole frames is also the first frame number that must not appear among the
      // kept events.
      for (const ScriptEvent& e : s.events()) EXPECT_LT(e.frame, c.wholeFrames) << c.name;
    }
    EXPECT_EQ(s.events().size(), c.events) << c.name;
    // Only the first case has an end event. The cut ones lost theirs, and the hand-written script,
    // picked out by its text as cases[7], is complete without one. Moving that entry in the table
    // means changing the index here.
    EXPECT_EQ(s.end() != nullptr, !c.cut && c.text != cases[7].text) << c.name;
  }
}

}  // namespace
}  // namespace engine
