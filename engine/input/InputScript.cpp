// Parsing of input scripts and lookup of a frame's events; the writing of
// events and header lines as lines that parse back to the same thing, both
// from one table of line kinds.
// Relies on Key for key names; positions stay fractions until Input applies them.
#include "engine/input/InputScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "engine/platform/Log.h"
#include "engine/platform/WindowSize.h"

namespace engine {

namespace {

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// One word for a text that may hold anything: bytes outside printable ASCII,
// '#' and '\' are written as \xHH.
std::string Escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u > 0x20 && u < 0x7f && c != '#' && c != '\\')
      out += c;
    else
      out += fmt::format("\\x{:02x}", u);
  }
  return out;
}

// The inverse of Escape; nullopt for a stray backslash or a bad hex pair.
std::optional<std::string> Unescape(std::string_view word) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '\\') {
      out += word[i];
      continue;
    }
    if (i + 4 > word.size() || word[i + 1] != 'x') return std::nullopt;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(word.data() + i + 2, word.data() + i + 4, value, 16);
    if (ec != std::errc() || end != word.data() + i + 4) return std::nullopt;
    out += static_cast<char>(value);
    i += 3;
  }
  return out;
}

constexpr std::string_view kHeaderWords[] = {"version", "content", "seed", "setting",
                                             "window",  "clock",   "pref"};

bool IsHeaderWord(std::string_view word) {
  return std::find(std::begin(kHeaderWords), std::end(kHeaderWords), word) !=
         std::end(kHeaderWords);
}

constexpr std::string_view kButtonNames[] = {"left", "right", "middle"};

// What follows an action's word on its line.
enum class Arguments {
  None,
  Position,  // two screen fractions
  Key,       // a key name
  Button,    // a mouse button name
  Touch,     // a touch source and a device position
  Device,    // a device position (may lie off the screen)
  Seconds,   // a frame's duration
  Clock,     // a wall clock reading in milliseconds
  Word,      // one word of escaped text
  Rest,      // the rest of the line, inner spaces kept
};

// Every line kind an event can take: the word, the action it becomes, what follows and how
// an error says so. A twin ("tap", "key") adds its second action a frame later; it is a
// shorthand, so the formatter writes the plain kind of each half.
struct LineKind {
  std::string_view word;
  ScriptAction action;
  Arguments arguments;
  std::string_view usage;
  bool twin = false;
  ScriptAction second = ScriptAction::Release;
};

constexpr LineKind kLineKinds[] = {
    {"tap", ScriptAction::Press, Arguments::Position, "two screen fractions, x and y", true,
     ScriptAction::Release},
    {"press", ScriptAction::Press, Arguments::Position, "two screen fractions, x and y"},
    {"move", ScriptAction::Move, Arguments::Position, "two screen fractions, x and y"},
    {"release", ScriptAction::Release, Arguments::None, "no arguments"},
    {"key", ScriptAction::KeyDown, Arguments::Key, "a key name such as Escape, Space or P", true,
     ScriptAction::KeyUp},
    {"hold-key", ScriptAction::KeyDown, Arguments::Key, "a key name such as Escape, Space or P"},
    {"release-key", ScriptAction::KeyUp, Arguments::Key, "a key name such as Escape, Space or P"},
    {"click", ScriptAction::Click, Arguments::Rest,
     "the path of a UI element, such as Panel/Confirm"},
    {"pause", ScriptAction::Pause, Arguments::None, "no arguments"},
    {"resume", ScriptAction::Resume, Arguments::None, "no arguments"},
    {"quit", ScriptAction::Quit, Arguments::None, "no arguments"},
    {"dt", ScriptAction::FrameTime, Arguments::Seconds, "the frame's duration in seconds"},
    {"touch-down", ScriptAction::TouchDown, Arguments::Touch, "a touch source id and x and y"},
    {"touch-move", ScriptAction::TouchMove, Arguments::Touch, "a touch source id and x and y"},
    {"touch-up", ScriptAction::TouchUp, Arguments::Touch, "a touch source id and x and y"},
    {"mouse-down", ScriptAction::MouseDown, Arguments::Button,
     "a mouse button: left, right or middle"},
    {"mouse-up", ScriptAction::MouseUp, Arguments::Button, "a mouse button: left, right or middle"},
    {"mouse-move", ScriptAction::MouseMove, Arguments::Device,
     "x and y as fractions of the screen"},
    {"text", ScriptAction::Text, Arguments::Word,
     "one word of text, with \\xHH for spaces and other bytes"},
    {"release-all", ScriptAction::ReleaseAll, Arguments::None, "no arguments"},
    {"clock", ScriptAction::Clock, Arguments::Clock, "the wall clock in milliseconds since 1970"},
    {"digest", ScriptAction::Digest, Arguments::Rest, "the run's state as the recorder wrote it"},
    {"end", ScriptAction::End, Arguments::Rest, "the run's last state as the recorder wrote it"},
};

// The kind the formatter writes for an action: the first that is not a twin.
constexpr const LineKind* PlainKind(ScriptAction action) {
  for (const LineKind& kind : kLineKinds)
    if (kind.action == action && !kind.twin) return &kind;
  return nullptr;
}

constexpr bool EveryActionHasALine() {
  for (int a = 0; a <= static_cast<int>(ScriptAction::End); ++a)
    if (!PlainKind(static_cast<ScriptAction>(a))) return false;
  return true;
}
static_assert(EveryActionHasALine(), "each ScriptAction needs a plain line kind in kLineKinds");

const LineKind* FindKind(std::string_view word) {
  for (const LineKind& kind : kLineKinds)
    if (kind.word == word) return &kind;
  return nullptr;
}

std::string KindWords() {
  std::string out;
  for (size_t i = 0; i < std::size(kLineKinds); ++i) {
    if (i) out += i + 1 == std::size(kLineKinds) ? " or " : ", ";
    out += kLineKinds[i].word;
  }
  return out;
}

class LineParser {
 public:
  LineParser(const std::string& fileName, int line) : fileName_(fileName), line_(line) {}

  [[noreturn]] void Fail(const std::string& message) const {
    // The script's own words are quoted in the message: escaped, so binary bytes read from a
    // wrong file cannot reach the terminal raw.
    throw std::runtime_error(
        fmt::format("{}:{}: {}", fileName_, line_, Log::Printable(message, 200)));
  }

  int Frame(std::string_view word) const {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < 0 ||
        value > InputScript::kLastFrame)
      Fail(fmt::format("frame must be a whole number from 0 to {}, not '{}'",
                       InputScript::kLastFrame, word));
    return value;
  }

  template <typename T>
  T Whole(std::string_view word, const char* what) const {
    T value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size())
      Fail(fmt::format("{} must be a whole number, not '{}'", what, word));
    return value;
  }

  template <typename T>
  T WholeIn(std::string_view word, const char* what, T low, T high) const {
    const T value = Whole<T>(word, what);
    if (value < low || value > high)
      Fail(fmt::format("{} must be from {} to {}, not {}", what, low, high, word));
    return value;
  }

  template <typename T = float>
  T Number(std::string_view word, const char* what) const {
    // from_chars, unlike strtof, ignores the locale's decimal separator.
    T value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
      Fail(fmt::format("{} must be a number, not '{}'", what, word));
    return value;
  }

  float Fraction(std::string_view word, const char* axis) const {
    const float value = Number(word, axis);
    if (!(value >= 0.0f && value <= 1.0f))
      Fail(fmt::format("{} must be a fraction of the screen from 0 to 1, not {}", axis, word));
    return value;
  }

  void Count(const std::vector<std::string_view>& words, size_t first, size_t count,
             std::string_view usage) const {
    if (words.size() != first + count) Fail(fmt::format("'{}' takes {}", words[first - 1], usage));
  }

 private:
  const std::string& fileName_;
  int line_;
};

void ParseHeader(const LineParser& p, const std::vector<std::string_view>& words, int line,
                 ScriptHeader& h) {
  const std::string_view name = words[0];
  auto once = [&](const auto& slot) {
    if (slot) p.Fail(fmt::format("a second '{}' line (the first is line {})", name, slot->line));
  };
  if (name == "version") {
    p.Count(words, 1, 1, "a version such as 0.1.0");
    once(h.version);
    h.version = {{std::string(words[1]), line}};
  } else if (name == "content") {
    p.Count(words, 1, 1, "the content fingerprint, 16 hex digits");
    once(h.content);
    const std::string_view print = words[1];
    if (print.size() != 16 || print.find_first_not_of("0123456789abcdef") != std::string::npos)
      p.Fail(fmt::format("'content' takes 16 hex digits, not '{}'", print));
    h.content = {{std::string(print), line}};
  } else if (name == "seed") {
    p.Count(words, 1, 1, "a whole number of 0 or more");
    once(h.seed);
    h.seed = {{p.Whole<uint64_t>(words[1], "the seed"), line}};
  } else if (name == "setting") {
    p.Count(words, 1, 1, "KEY=VALUE");
    const auto text = Unescape(words[1]);
    const size_t eq = text ? text->find('=') : std::string::npos;
    if (eq == std::string::npos || eq == 0)
      p.Fail(fmt::format("'setting' takes KEY=VALUE, not '{}'", words[1]));
    const std::string key = text->substr(0, eq);
    for (const auto& s : h.settings)
      if (s.value.first == key)
        p.Fail(fmt::format("a second setting of {} (the first is line {})", key, s.line));
    h.settings.push_back({{key, text->substr(eq + 1)}, line});
  } else if (name == "window") {
    p.Count(words, 1, 1, "a size WxH such as 1280x720");
    once(h.window);
    const WindowSize size = WindowSize::Parse(words[1]);
    if (!size.ok()) p.Fail("'window' " + size.error);
    h.window = {{glm::ivec2(size.width, size.height), line}};
  } else if (name == "pref") {
    p.Count(words, 1, 3, "a key, 'int' or 'text', and the value");
    ScriptHeader::Preference pref;
    const auto key = Unescape(words[1]);
    if (!key || key->empty()) p.Fail(fmt::format("'pref' has a broken key '{}'", words[1]));
    pref.key = *key;
    if (words[2] == "int") {
      pref.intValue = p.Whole<int64_t>(words[3], "the value");
    } else if (words[2] == "text") {
      // "-" is the empty text; a text that is "-" itself is written \x2d.
      pref.textValue = words[3] == "-" ? std::optional<std::string>("") : Unescape(words[3]);
      if (!pref.textValue)
        p.Fail(fmt::format("'pref' has a broken \\xHH escape in '{}'", words[3]));
    } else {
      p.Fail(fmt::format("'pref' takes 'int' or 'text', not '{}'", words[2]));
    }
    h.preferences.push_back({std::move(pref), line});
  } else {
    p.Count(words, 1, 2, "milliseconds since 1970 and a UTC offset in seconds");
    once(h.clock);
    const std::pair<int64_t, int64_t> clock{
        p.WholeIn<int64_t>(words[1], "the clock", 0, InputScript::kLatestClockMs),
        p.WholeIn<int64_t>(words[2], "the UTC offset", -InputScript::kWidestUtcOffset,
                           InputScript::kWidestUtcOffset)};
    h.clock = {{clock, line}};
  }
}

// The words after FRAME ACTION into the event, as its kind says.
void ParseArguments(const LineParser& p, const LineKind& kind,
                    const std::vector<std::string_view>& words, ScriptEvent& e) {
  // A recorded device position may lie off the screen (a drag held past its edge).
  auto devicePosition = [&](size_t first) {
    e.devicePosition = {p.Number<double>(words[first], "x"),
                        p.Number<double>(words[first + 1], "y")};
    e.position = glm::vec2(e.devicePosition);
  };
  switch (kind.arguments) {
    case Arguments::None:
      p.Count(words, 2, 0, kind.usage);
      break;
    case Arguments::Position:
      p.Count(words, 2, 2, kind.usage);
      e.position = {p.Fraction(words[2], "x"), p.Fraction(words[3], "y")};
      break;
    case Arguments::Key: {
      p.Count(words, 2, 1, kind.usage);
      const auto k = KeyFromName(words[2]);
      if (!k || *k == Key::Unknown) p.Fail(fmt::format("unknown key '{}'", words[2]));
      e.key = *k;
      break;
    }
    case Arguments::Button: {
      p.Count(words, 2, 1, kind.usage);
      const auto* it = std::find(std::begin(kButtonNames), std::end(kButtonNames), words[2]);
      if (it == std::end(kButtonNames)) p.Fail(fmt::format("unknown mouse button '{}'", words[2]));
      e.button = static_cast<int>(it - std::begin(kButtonNames));
      break;
    }
    case Arguments::Touch:
      p.Count(words, 2, 3, kind.usage);
      e.source = p.Whole<int64_t>(words[2], "the touch source");
      devicePosition(3);
      break;
    case Arguments::Device:
      p.Count(words, 2, 2, kind.usage);
      devicePosition(2);
      break;
    case Arguments::Seconds:
      p.Count(words, 2, 1, kind.usage);
      e.seconds = p.Number(words[2], "the frame's duration");
      // A frame of no time would run the game without moving it; a recording never has one.
      if (!(e.seconds > 0.0f && e.seconds <= 1.0f))
        p.Fail(fmt::format("the frame's duration must be above 0 and at most 1 second, not {}",
                           words[2]));
      break;
    case Arguments::Clock:
      p.Count(words, 2, 1, kind.usage);
      e.clockMs = p.WholeIn<int64_t>(words[2], "the clock", 0, InputScript::kLatestClockMs);
      break;
    case Arguments::Word: {
      p.Count(words, 2, 1, kind.usage);
      const auto text = Unescape(words[2]);
      if (!text) p.Fail(fmt::format("'{}' has a broken \\xHH escape in '{}'", kind.word, words[2]));
      e.text = *text;
      break;
    }
    case Arguments::Rest:
      // The rest of the line, so object names may hold spaces.
      if (words.size() < 3) p.Fail(fmt::format("'{}' takes {}", kind.word, kind.usage));
      e.path =
          std::string(words[2].data(), words.back().data() + words.back().size() - words[2].data());
      break;
  }
}

// The frame a line begins with, when its first word is whole (a space follows it) and names a
// frame a line may name.
std::optional<int> LeadingFrame(std::string_view line) {
  const std::vector<std::string_view> words = SplitWords(line);
  if (words.size() < 2) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), value);
  if (ec != std::errc() || end != words[0].data() + words[0].size() || value < 0 ||
      value > InputScript::kLastFrame)
    return std::nullopt;
  return value;
}

}  // namespace

InputScript::InputScript(std::vector<ScriptEvent> events, ScriptHeader header)
    : events_(std::move(events)), header_(std::move(header)) {
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}

InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
  std::vector<ScriptEvent> events;
  ScriptHeader header;
  std::unordered_map<int, int> frameTimeLines;  // frame -> line of its "dt"
  std::unordered_map<int, int> digestLines;     // frame -> line of its "digest"
  std::unordered_map<int, int> clockLines;      // frame -> line of its "clock"
  std::set<std::string> preferenceKeys;
  int endLine = 0;
  // In a recording, the last line when the file stops inside it.
  std::optional<std::string_view> cutLine;
  int lineNumber = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    const bool unterminated = end == std::string_view::npos;
    if (unterminated) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    const std::string_view whole = line;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) continue;

    LineParser p(fileName, lineNumber);
    // The recorder ends every line it writes; one it did not end was being written when the
    // run stopped, so its words cannot be trusted (a cut "0.5" reads as a good "0.").
    if (unterminated && header.version && !endLine) {
      cutLine = whole;
      break;
    }
    if (endLine)
      p.Fail(fmt::format("'end' (line {}) is the last line; nothing may follow it", endLine));
    if (IsHeaderWord(words[0])) {
      if (!events.empty())
        p.Fail(fmt::format("'{}' is a header line and must come before the first event", words[0]));
      if (words[0] == "pref" && words.size() > 1) {
        if (const auto key = Unescape(words[1]); key && !preferenceKeys.insert(*key).second)
          p.Fail(fmt::format("a second 'pref' line for {}", *key));
      }
      ParseHeader(p, words, lineNumber, header);
      continue;
    }
    if (words.size() < 2) p.Fail("expected 'FRAME ACTION [ARGS]'");
    const LineKind* kind = FindKind(words[1]);
    if (!kind) p.Fail(fmt::format("unknown action '{}' (expected {})", words[1], KindWords()));
    ScriptEvent e;
    e.frame = p.Frame(words[0]);
    if (kind->twin && e.frame == kLastFrame)
      p.Fail(fmt::format("'{}' ends a frame later, so frame {} is the last it may take, not {}",
                         kind->word, kLastFrame - 1, e.frame));
    e.line = lineNumber;
    e.action = kind->action;
    ParseArguments(p, *kind, words, e);
    auto onlyOne = [&](std::unordered_map<int, int>& lines, const char* what) {
      if (const auto [it, added] = lines.emplace(e.frame, lineNumber); !added)
        p.Fail(fmt::format("frame {} already has {} (line {})", e.frame, what, it->second));
    };
    if (kind->action == ScriptAction::FrameTime) onlyOne(frameTimeLines, "a duration");
    if (kind->action == ScriptAction::Digest) onlyOne(digestLines, "a digest");
    if (kind->action == ScriptAction::Clock) onlyOne(clockLines, "a clock reading");
    if (kind->action == ScriptAction::End) {
      for (const ScriptEvent& earlier : events)
        if (earlier.frame > e.frame)
          p.Fail(fmt::format("'end' at frame {} comes before line {}'s frame {}", e.frame,
                             earlier.line, earlier.frame));
      endLine = lineNumber;
    }
    if (kind->twin) {
      // The second half carries only what its own line form writes: a release has no place.
      events.push_back(e);
      ScriptEvent second;
      second.frame = e.frame + 1;
      second.line = e.line;
      second.action = kind->second;
      second.key = e.key;
      e = std::move(second);
    }
    events.push_back(std::move(e));
  }
  InputScript script(std::move(events), std::move(header));
  script.fileName_ = fileName;
  if (script.header_.version && !endLine) {
    // Frames are written whole, each at its end, but a frame being written when the run
    // stopped may be half there: the last frame the file names is not kept.
    std::optional<int> last = cutLine ? LeadingFrame(*cutLine) : std::nullopt;
    if (!last && !script.events_.empty()) last = script.events_.back().frame;
    script.cutShort_ = true;
    script.wholeFrames_ = std::max(last.value_or(0), 0);
    std::erase_if(script.events_,
                  [&](const ScriptEvent& e) { return e.frame >= script.wholeFrames_; });
  }
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("{}: cannot open the input script", path));
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

std::vector<const ScriptEvent*> InputScript::EventsAt(int frame) const {
  std::vector<const ScriptEvent*> out;
  auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const ScriptEvent& e, int f) { return e.frame < f; });
  for (; it != events_.end() && it->frame == frame; ++it) out.push_back(&*it);
  return out;
}

std::optional<float> InputScript::FrameTimeAt(int frame) const {
  auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const ScriptEvent& e, int f) { return e.frame < f; });
  for (; it != events_.end() && it->frame == frame; ++it)
    if (it->action == ScriptAction::FrameTime) return it->seconds;
  return std::nullopt;
}

const ScriptEvent* InputScript::firstFrameTime() const {
  for (const ScriptEvent& e : events_)
    if (e.action == ScriptAction::FrameTime) return &e;
  return nullptr;
}

const ScriptEvent* InputScript::end() const {
  // Nothing follows the end line and no event has a later frame, so it sorts last.
  if (!events_.empty() && events_.back().action == ScriptAction::End) return &events_.back();
  return nullptr;
}

const ScriptEvent* InputScript::DigestAt(int frame) const {
  auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const ScriptEvent& e, int f) { return e.frame < f; });
  for (; it != events_.end() && it->frame == frame; ++it)
    if (it->action == ScriptAction::Digest) return &*it;
  return nullptr;
}

const ScriptEvent* InputScript::ClockAt(int frame) const {
  auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const ScriptEvent& e, int f) { return e.frame < f; });
  for (; it != events_.end() && it->frame == frame; ++it)
    if (it->action == ScriptAction::Clock) return &*it;
  return nullptr;
}

std::string InputScript::Format(const ScriptEvent& e) {
  const LineKind* kind = PlainKind(e.action);
  if (!kind) kind = PlainKind(ScriptAction::Quit);
  const std::string head = fmt::format("{} {}", e.frame, kind->word);
  // fmt's shortest form of a float reads back to the same float.
  switch (kind->arguments) {
    case Arguments::None:
      return head;
    case Arguments::Position:
      return fmt::format("{} {} {}", head, e.position.x, e.position.y);
    case Arguments::Key:
      return fmt::format("{} {}", head, KeyName(e.key));
    case Arguments::Button:
      return fmt::format("{} {}", head, kButtonNames[std::clamp(e.button, 0, 2)]);
    case Arguments::Touch:
      return fmt::format("{} {} {} {}", head, e.source, e.devicePosition.x, e.devicePosition.y);
    case Arguments::Device:
      return fmt::format("{} {} {}", head, e.devicePosition.x, e.devicePosition.y);
    case Arguments::Seconds:
      return fmt::format("{} {}", head, e.seconds);
    case Arguments::Clock:
      return fmt::format("{} {}", head, e.clockMs);
    case Arguments::Word:
      return fmt::format("{} {}", head, Escape(e.text));
    case Arguments::Rest:
      return fmt::format("{} {}", head, e.path);
  }
  return head;
}

std::string InputScript::Format(const ScriptHeader& h) {
  std::string out;
  if (h.version) out += fmt::format("version {}\n", h.version->value);
  if (h.content) out += fmt::format("content {}\n", h.content->value);
  if (h.seed) out += fmt::format("seed {}\n", h.seed->value);
  if (h.window) out += fmt::format("window {}x{}\n", h.window->value.x, h.window->value.y);
  if (h.clock) out += fmt::format("clock {} {}\n", h.clock->value.first, h.clock->value.second);
  for (const auto& s : h.settings)
    out += fmt::format("setting {}\n", Escape(s.value.first + "=" + s.value.second));
  for (const auto& p : h.preferences) {
    if (p.value.intValue)
      out += fmt::format("pref {} int {}\n", Escape(p.value.key), *p.value.intValue);
    else {
      const std::string text = p.value.textValue.value_or("");
      out += fmt::format("pref {} text {}\n", Escape(p.value.key),
                         text.empty()  ? "-"
                         : text == "-" ? "\\x2d"
                                       : Escape(text));
    }
  }
  return out;
}

}  // namespace engine
