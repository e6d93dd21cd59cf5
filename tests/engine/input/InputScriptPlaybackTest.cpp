// Checks scripted presses, taps, drags and keys land on the right frames, and script errors.
// Relies on GoogleTest and engine/input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new phase. The "?" is reached only by a value that none of the cases names.
const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
  }
  return "?";
}

// One frame as game code sees it, e.g. "touch Began 640,360 | mouse held down | Space held down".
std::string Snapshot(Key key) {
  // Collects one part for each touch, then the mouse, then the one key asked for, and joins them
  // with " | ". A frame with nothing to show becomes "-", so the expected lists have no empty
  // strings. Positions are cut to whole pixels.
  std::vector<std::string> parts;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    parts.push_back(std::string("touch ") + PhaseName(t.phase) + " " +
                    std::to_string(static_cast<int>(t.position.x)) + "," +
                    std::to_string(static_cast<int>(t.position.y)));
  }
  // Held, down and up are separate facts and can occur together: a press and release within one
  // frame reads "mouse down up" without "held". The position is added only when one of them is
  // set, so a pointer that merely rests somewhere doesn't show.
  std::string mouse;
  if (Input::GetMouseButton(0)) mouse += " held";
  if (Input::GetMouseButtonDown(0)) mouse += " down";
  if (Input::GetMouseButtonUp(0)) mouse += " up";
  if (!mouse.empty()) {
    const glm::vec2 m = Input::mousePosition();
    parts.push_back("mouse" + mouse + " " + std::to_string(static_cast<int>(m.x)) + "," +
                    std::to_string(static_cast<int>(m.y)));
  }
  std::string k;
  if (Input::GetKey(key)) k += " held";
  if (Input::GetKeyDown(key)) k += " down";
  if (Input::GetKeyUp(key)) k += " up";
  if (!k.empty()) parts.push_back(std::string(KeyName(key)) + k);
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " | ") + p;
  return out.empty() ? "-" : out;
}

// Starts from a reset state and steps through frames 0 to frames - 1, taking each snapshot after
// the script has been applied. With the screen at 1280x720 a fraction of 0.25 across is pixel 320,
// and 0.5 0.5 is 640,360. The input state is global, so the reset keeps one case from leaking into
// the next.
std::vector<std::string> Replay(const std::string& text, int frames, Key key) {
  Input::Reset();
  Input::SetScreenSize(1280, 720);
  Input::SetScript(InputScript::Parse(text, "case.txt"));
  std::vector<std::string> out;
  for (int f = 0; f < frames; ++f) {
    Input::BeginFrame();
    Input::ApplyScript(f);
    out.push_back(Snapshot(key));
  }
  return out;
}

// The length of frames also sets how many frames are run, so a trailing "-" in a case is a real
// check that nothing lingers after the release.
struct PlaybackCase {
  const char* name;
  const char* script;
  Key key;
  std::vector<std::string> frames;  // expected snapshot of frame 0, 1, ...
};

class ScriptPlayback : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(ScriptPlayback, ShowsOnTheRightFrames) {
  const PlaybackCase& c = GetParam();
  EXPECT_EQ(Replay(c.script, static_cast<int>(c.frames.size()), c.key), c.frames);
}

// In Drag the move in frame 1 goes to 640,720 and frame 2 has no line, so the touch turns
// Stationary there while the button stays held. In PressAndReleaseInOneFrame the mouse reports
// down and up together in frame 0, but the touch shows Began first and Ended only in frame 1. The
// lambda at the end turns each name into part of the test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Input, ScriptPlayback,
    ::testing::Values(
        PlaybackCase{"Tap",
                     "0 tap 0.5 0.5",
                     Key::Space,
                     {"touch Began 640,360 | mouse held down 640,360",
                      "touch Ended 640,360 | mouse up 640,360", "-"}},
        PlaybackCase{"PressHoldRelease",
                     "1 press 0.25 0.5\n3 release",
                     Key::Space,
                     {"-", "touch Began 320,360 | mouse held down 320,360",
                      "touch Stationary 320,360 | mouse held 320,360",
                      "touch Ended 320,360 | mouse up 320,360", "-"}},
        PlaybackCase{
            "Drag",
            "0 press 0 0\n1 move 0.5 1\n3 release",
            Key::Space,
            {"touch Began 0,0 | mouse held down 0,0", "touch Moved 640,720 | mouse held 640,720",
             "touch Stationary 640,720 | mouse held 640,720",
             "touch Ended 640,720 | mouse up 640,720", "-"}},
        // A press and release in one frame must still be seen as a press.
        PlaybackCase{
            "PressAndReleaseInOneFrame",
            "0 press 1 1\n0 release",
            Key::Space,
            {"touch Began 1280,720 | mouse down up 1280,720", "touch Ended 1280,720", "-"}},
        PlaybackCase{
            "KeyPress", "1 key Escape", Key::Escape, {"-", "Escape held down", "Escape up", "-"}},
        PlaybackCase{"KeyHold",
                     "0 hold-key Space\n2 release-key Space",
                     Key::Space,
                     {"Space held down", "Space held", "Space up", "-"}},
        PlaybackCase{"OtherKeysDoNotShow", "0 key P", Key::O, {"-", "-"}},
        // Lines need not be in frame order; within a frame the written order holds.
        PlaybackCase{"OutOfOrderLines",
                     "2 release\n0 press 0.5 0.5",
                     Key::Space,
                     {"touch Began 640,360 | mouse held down 640,360",
                      "touch Stationary 640,360 | mouse held 640,360",
                      "touch Ended 640,360 | mouse up 640,360"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputScript, SkipsCommentsAndBlankLines) {
  const InputScript s = InputScript::Parse(
      "# a whole-line comment\n"
      "\n"
      "   \t\n"
      "0    tap 0.5 0.5        # press in frame 0, release in frame 1\r\n"
      "125  click Panel/Confirm  Button   # a name with spaces\n"
      "900  quit#no space before the comment\n",
      "demo.txt");
  // Four events come from three lines, because a tap is stored as a press and a release one frame
  // later.
  ASSERT_EQ(s.events().size(), 4u);
  EXPECT_EQ(s.events()[0].line, 4);
  EXPECT_EQ(s.events()[1].frame, 1);  // the tap's release
  // The path runs to the comment and keeps the two spaces inside it; only the blanks around it are
  // dropped.
  EXPECT_EQ(s.events()[2].path, "Panel/Confirm  Button");
  EXPECT_EQ(s.events()[3].action, ScriptAction::Quit);
  EXPECT_EQ(s.lastFrame(), 900);
}

struct MalformedCase {
  const char* text;
  const char* message;  // the whole error must start with this
};

class MalformedScript : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedScript, NamesFileAndLine) {
  try {
    InputScript::Parse(GetParam().text, "demo.txt");
    // Reached only if Parse accepts the text. A case passes by way of the handler below, and an
    // exception of another type fails the test as uncaught.
    FAIL() << "accepted: " << GetParam().text;
  } catch (const std::runtime_error& e) {
    // Only the start of the message is compared, so a case may give a shortened text and leave the
    // rest of the wording free.
    EXPECT_EQ(std::string(e.what()).rfind(GetParam().message, 0), 0u) << e.what();
  }
}

// The frame limits follow from the tap: its release falls on frame + 1, which must itself be a
// frame a script can name. The last valid frame is 2147483646, one below the largest 32-bit int,
// so a tap or key press may start no later than 2147483645.
INSTANTIATE_TEST_SUITE_P(
    Input, MalformedScript,
    ::testing::Values(
        MalformedCase{"x tap 0.5 0.5", "demo.txt:1: frame must be a whole number"},
        MalformedCase{"-1 quit", "demo.txt:1: frame must be a whole number"},
        MalformedCase{"1.5 quit", "demo.txt:1: frame must be a whole number"},
        MalformedCase{"5", "demo.txt:1: expected 'FRAME ACTION [ARGS]'"},
        MalformedCase{"# fine\n\n0 jump", "demo.txt:3: unknown action 'jump'"},
        MalformedCase{"0 tap 0.5", "demo.txt:1: 'tap' takes two screen fractions"},
        MalformedCase{"0 press 0.5 0.5 0.5", "demo.txt:1: 'press' takes two"},
        MalformedCase{"0 tap 1.5 0.5", "demo.txt:1: x must be a fraction"},
        MalformedCase{"0 tap 0.5 half", "demo.txt:1: y must be a number"},
        MalformedCase{"0 key Banana", "demo.txt:1: unknown key 'Banana'"},
        MalformedCase{"0 hold-key", "demo.txt:1: 'hold-key' takes a key name"},
        MalformedCase{"0 release now", "demo.txt:1: 'release' takes no arguments"},
        MalformedCase{"0 click", "demo.txt:1: 'click' takes the path"},
        MalformedCase{"0 quit\n1 pause\n2 resume 3", "demo.txt:3: 'resume' takes"},
        // A tap's release lands on the next frame, which a script must still be able to name.
        MalformedCase{"2147483647 tap 0.5 0.5",
                      "demo.txt:1: frame must be a whole number from 0 to 2147483646"},
        MalformedCase{"2147483646 tap 0.5 0.5",
                      "demo.txt:1: 'tap' ends a frame later, so frame 2147483645 is the last"},
        MalformedCase{"2147483646 key Space",
                      "demo.txt:1: 'key' ends a frame later, so frame 2147483645 is the last"},
        MalformedCase{"2147483648 quit", "demo.txt:1: frame must be a whole number"},
        MalformedCase{"3 clock", "demo.txt:1: 'clock' takes the wall clock"},
        MalformedCase{"3 clock -1", "demo.txt:1: the clock must be from 0 to 7258118400000"},
        MalformedCase{"3 clock 7258118400001", "demo.txt:1: the clock must be from 0"},
        MalformedCase{"3 clock 12.5", "demo.txt:1: the clock must be a whole number"},
        MalformedCase{"3 clock 1 2", "demo.txt:1: 'clock' takes"},
        MalformedCase{"3 clock 5\n3 clock 6", "demo.txt:2: frame 3 already has a clock reading"},
        // Bytes of a binary file are quoted escaped, never raw.
        MalformedCase{"0 \x1b[2J\x7f\xff", "demo.txt:1: unknown action '\\x1b[2J\\x7f\\xff'"}));

// The tap starts on the last frame it may use, so its release gets 2147483646, the highest number
// the parser takes. The release-key line makes the third event.
TEST(InputScript, TheLastFramesStillTapAndTheReleaseReadsBack) {
  const InputScript s =
      InputScript::Parse("2147483645 tap 0.5 0.5\n2147483646 release-key P", "edge.txt");
  ASSERT_EQ(s.events().size(), 3u);
  EXPECT_EQ(s.events()[1].frame, 2147483646);
  // What a recorder writes of the release must be a line the parser takes.
  EXPECT_NO_THROW(InputScript::Parse(InputScript::Format(s.events()[1]), "again.txt"));
}

// The reading used is the upper limit itself; the malformed cases show that one millisecond more
// is refused. Frame 0 has a dt line but no clock line, so ClockAt gives null for it.
TEST(InputScript, AClockLineReadsBackAndIsNoInput) {
  const InputScript s =
      InputScript::Parse("0 dt 0.5\n4 clock 7258118400000\n4 tap 0.5 0.5\n", "clock.txt");
  const ScriptEvent* clock = s.ClockAt(4);
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->clockMs, 7258118400000);
  EXPECT_EQ(s.ClockAt(0), nullptr);
  EXPECT_EQ(InputScript::Format(*clock), "4 clock 7258118400000");
  // Applied, it presses nothing and asks for nothing.
  Input::Reset();
  // Frame 2 is applied directly, without running frames 0 and 1 first.
  Input::SetScript(InputScript::Parse("2 clock 1000\n", "c.txt"));
  Input::BeginFrame();
  Input::ApplyScript(2);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::scriptedPause());
  EXPECT_FALSE(Input::quitRequested());
  Input::Reset();
}

TEST(InputScript, LoadReportsTheFilesPath) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "aerolune_input_script";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "broken.txt").string();
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before LoadScript opens the file.
  std::ofstream(path) << "0 tap 0.5 0.5\n1 sing\n";
  try {
    Input::LoadScript(path);
    FAIL();
  } catch (const std::runtime_error& e) {
    // The error starts with the full path as given, not with the bare file name, followed by the
    // number of the bad second line.
    EXPECT_EQ(std::string(e.what()).rfind(path + ":2: unknown action 'sing'", 0), 0u) << e.what();
  }
  EXPECT_THROW(Input::LoadScript((dir / "missing.txt").string()), std::runtime_error);
}

TEST(InputScript, RequestsForOthersLastOneFrameExceptQuit) {
  Input::Reset();
  Input::SetScript(InputScript::Parse(
      "1 click Panel/Confirm\n1 click Menu/Play\n2 pause\n3 resume\n4 quit\n", "s.txt"));
  // Holds copies, because the requests are cleared as frames advance and are compared only after
  // the loop. An empty pause means no request, true asks for a pause and false for a resume.
  struct Seen {
    std::vector<std::string> clicks;
    std::optional<bool> pause;
    bool quit;
  };
  std::vector<Seen> seen;
  // Runs one frame past the last script line: frame 5 has no line of its own, so a quit seen there
  // can only have carried over from frame 4.
  for (int f = 0; f < 6; ++f) {
    Input::BeginFrame();
    Input::ApplyScript(f);
    seen.push_back({Input::scriptedClicks(), Input::scriptedPause(), Input::quitRequested()});
  }
  EXPECT_TRUE(seen[0].clicks.empty());
  // Two clicks in one frame are both kept, in the order they were written.
  EXPECT_EQ(seen[1].clicks, (std::vector<std::string>{"Panel/Confirm", "Menu/Play"}));
  EXPECT_TRUE(seen[2].clicks.empty());
  EXPECT_EQ(seen[1].pause, std::nullopt);
  EXPECT_EQ(seen[2].pause, true);
  EXPECT_EQ(seen[3].pause, false);
  EXPECT_EQ(seen[4].pause, std::nullopt);
  EXPECT_FALSE(seen[3].quit);
  EXPECT_TRUE(seen[4].quit);
  EXPECT_TRUE(seen[5].quit);
}

// No script is set: the tap is made by a direct call in pixels after frame 0 has been applied, and
// the release appears once frame 1 has begun and been applied.
TEST(Input, SimulatedTapReleasesOnTheNextFrame) {
  Input::Reset();
  Input::BeginFrame();
  Input::ApplyScript(0);
  Input::SimulateTap({100.0f, 200.0f});
  EXPECT_EQ(Snapshot(Key::Space), "touch Began 100,200 | mouse held down 100,200");
  Input::BeginFrame();
  Input::ApplyScript(1);
  EXPECT_EQ(Snapshot(Key::Space), "touch Ended 100,200 | mouse up 100,200");
}

TEST(Input, PositionsFollowTheScreenSizeAtTheTimeOfTheEvent) {
  Input::Reset();
  Input::SetScript(InputScript::Parse("0 press 0.5 0.5\n1 move 0.5 0.5", "s.txt"));
  Input::SetScreenSize(1280, 720);
  Input::BeginFrame();
  Input::ApplyScript(0);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(640, 360));
  // The same fractions give another pixel after the change: 0.5 0.5 was 640,360 and becomes
  // 360,640. The movement is the difference in pixels, 360 - 640 = -280 and 640 - 360 = 280,
  // although the fractions did not move.
  Input::SetScreenSize(720, 1280);  // rotated
  Input::BeginFrame();
  Input::ApplyScript(1);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(360, 640));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(-280, 280));
}

TEST(Input, GetTouchOutsideTheRangeThrows) {
  Input::Reset();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
  // An unknown mouse button reads as not held, whereas a touch index outside the range throws.
  // Callers must check touchCount before they ask for a touch.
  EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST(Input, DesktopBuildsAreTheDevelopmentHost) {
  Input::Reset();
  EXPECT_EQ(Input::platform(), Platform::DevelopmentHost);
  Input::SetPlatformOverride(Platform::Android);
  EXPECT_EQ(Input::platform(), Platform::Android);
  // An empty override brings the build's own platform back. It also keeps the Android setting from
  // staying behind in the global state for later tests.
  Input::SetPlatformOverride(std::nullopt);
  EXPECT_EQ(Input::platform(), Platform::DevelopmentHost);
}

TEST(Key, NamesRoundTrip) {
  // The loop starts at 1, so the enumerator with value 0 is left out of the round trip.
  for (int i = 1; i < kKeyCount; ++i) {
    const Key k = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
  }
  // The lower-case spelling is accepted as well, and a digit key goes by its bare digit. An
  // unknown name gives an empty result and not an exception, so callers must test it before use.
  EXPECT_EQ(KeyFromName("escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("7"), Key::Digit7);
  EXPECT_EQ(KeyFromName("Banana"), std::nullopt);
}

}  // namespace
}  // namespace engine
