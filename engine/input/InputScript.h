// Input scripts: one event a line, "FRAME ACTION [ARGS]", replayed so headless runs repeat.
// Relies on Key for key names, WindowSize for the screen line and glm for positions.
//
// A recording is a script with a "version" line. Its format, which a verifier that replays
// recordings relies on:
//   version 0.1.0                 the build that made it; a replay needs the same one
//   content 0123456789abcdef      the content fingerprint (ContentFingerprint); same on replay
//   seed N, window WxH, clock MILLISECONDS OFFSET
//   setting KEY=VALUE             every setting that is not the build's own (file layer
//                                 excepted: the content fingerprint covers it), and the
//                                 resolved ads.network and development
//   pref KEY int N | pref KEY text WORD   the saved preferences the run started from
//   FRAME dt SECONDS              first line of every frame, then the frame's events
//   FRAME clock MILLISECONDS      the wall clock read from that frame on (a resume, or the game's
//                                 time drifted from the wall's); none: start plus game time
//   FRAME digest STATE            after a frame's events, once a second of game time
//   FRAME end STATE               the last line: the run ended before frame FRAME ran
// A recording without its end line was cut short (a crash, a killed process, a full disk):
// it replays the frames before the last one it holds, the only ones sure to be whole.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/Key.h"

namespace engine {

enum class ScriptAction {
  Press,    // pointer down at a position (as touch 0 and mouse button 0)
  Move,     // a held pointer moves
  Release,  // pointer up
  KeyDown,  // hold-key, and the first half of "key"
  KeyUp,    // release-key, and the second half of "key"
  Click,    // tap a UI element by path; the UI resolves it
  Pause,
  Resume,
  Quit,
  // What a recording of real play adds: the device's own events, one for one.
  FrameTime,  // "FRAME dt SECONDS": the duration of that frame
  TouchDown,  // a finger by its source id
  TouchMove,
  TouchUp,
  MouseDown,  // a mouse button (0 left, 1 right, 2 middle), at the last mouse position
  MouseUp,
  MouseMove,
  Text,        // typed UTF-8 text
  ReleaseAll,  // focus went elsewhere: nothing stays held
  // What a recording says of the run itself; not input.
  Clock,   // "FRAME clock MILLISECONDS": the wall clock's reading, since 1970 UTC, at that frame
  Digest,  // "FRAME digest STATE": the game's state at the end of that frame
  End,     // "FRAME end STATE": the run ended before that frame, in that state; a quit
};

struct ScriptEvent {
  int frame = 0;
  ScriptAction action = ScriptAction::Press;
  glm::vec2 position{0.0f};  // fractions of the screen, origin top left
  Key key = Key::Unknown;
  std::string path;  // for Click, and the state of Digest and End
  int line = 0;      // where it came from, for messages
  // For the touch actions and MouseMove: the position in double precision, so that a
  // device's pixel position comes back exactly once multiplied by the screen size.
  glm::dvec2 devicePosition{0.0};
  int64_t source = 0;    // for the touch actions
  int button = 0;        // for MouseDown and MouseUp
  float seconds = 0.0f;  // for FrameTime
  std::string text;      // for Text
  int64_t clockMs = 0;   // for Clock
};

// Lines without a frame number, before the first event: what a recording needs
// to start the same game again. Each keeps its line for messages.
// A header value with the line it came from. It stands outside ScriptHeader because
// clang 14 crashes on member access into a class template nested in a class.
template <typename T>
struct ScriptHeaderLine {
  T value{};
  int line = 0;
};

struct ScriptHeader {
  template <typename T>
  using Line = ScriptHeaderLine<T>;
  std::optional<Line<std::string>> version;                         // "version 0.1.0"
  std::optional<Line<std::string>> content;                         // "content 16 hex digits"
  std::optional<Line<uint64_t>> seed;                               // "seed 42"
  std::vector<Line<std::pair<std::string, std::string>>> settings;  // "setting KEY=VALUE"
  std::optional<Line<glm::ivec2>> window;                           // "window 1280x720"
  // "clock MILLISECONDS OFFSET": the wall clock's reading at start (milliseconds since
  // 1970, UTC, up to the year 2200) and the local UTC offset in seconds (at most 18 hours).
  std::optional<Line<std::pair<int64_t, int64_t>>> clock;
  // "pref KEY int 42", "pref KEY text WORD": a row of the saved preferences the run
  // started from (exactly one of the values set).
  struct Preference {
    std::string key;
    std::optional<int64_t> intValue;
    std::optional<std::string> textValue;
  };
  std::vector<Line<Preference>> preferences;

  bool empty() const {
    return !version && !content && !seed && settings.empty() && !window && !clock &&
           preferences.empty();
  }
};

class InputScript {
 public:
  InputScript() = default;
  explicit InputScript(std::vector<ScriptEvent> events, ScriptHeader header = {});

  // Throws std::runtime_error "fileName:line: message" on the first malformed line.
  // "tap" becomes a press and a release one frame later; "key" a key down and up likewise.
  // A recording without its end line keeps only the frames before its last (cutShort()).
  static InputScript Parse(std::string_view text, const std::string& fileName);
  static InputScript Load(const std::string& path);

  // Every event, ordered by frame and, within a frame, as written.
  const std::vector<ScriptEvent>& events() const { return events_; }
  // The events of one frame, in order.
  std::vector<const ScriptEvent*> EventsAt(int frame) const;
  // The last frame that has an event; -1 for an empty script.
  int lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }
  bool empty() const { return events_.empty(); }
  // A recording (it has a "version" line) that lacks its end line: it keeps the frames
  // before wholeFrames() only.
  bool cutShort() const { return cutShort_; }
  int wholeFrames() const { return wholeFrames_; }
  // The recording's "end" line; nullptr when it has none.
  const ScriptEvent* end() const;
  // The "digest" line of a frame; nullptr when it has none.
  const ScriptEvent* DigestAt(int frame) const;
  // The "clock" line of a frame; nullptr when it has none.
  const ScriptEvent* ClockAt(int frame) const;

  const ScriptHeader& header() const { return header_; }
  const std::string& fileName() const { return fileName_; }
  // The duration a "dt" line gives the frame, if one does.
  std::optional<float> FrameTimeAt(int frame) const;
  // The first "dt" line, for messages; nullptr when there is none.
  const ScriptEvent* firstFrameTime() const;

  // The last frame a line may name: the frame counter stays an int, and the frame after it
  // must be countable. A tap or a key, whose second half lands a frame later, may come one
  // frame before it at the latest.
  static constexpr int kLastFrame = 2147483646;
  // The clock line's bounds: 1970 to 2200 (a time point in nanoseconds holds up to 2262), and
  // the widest UTC offset the platforms know.
  static constexpr int64_t kLatestClockMs = 7258118400000;
  static constexpr int64_t kWidestUtcOffset = 18 * 3600;

  // One event as a line that Parse reads back to the same event. Positions and
  // durations are written so they read back to the same float. A "tap" or "key"
  // comes out as its two halves.
  static std::string Format(const ScriptEvent& event);
  static std::string Format(const ScriptHeader& header);

 private:
  std::vector<ScriptEvent> events_;
  ScriptHeader header_;
  std::string fileName_;
  bool cutShort_ = false;
  int wholeFrames_ = 0;
};

}  // namespace engine
