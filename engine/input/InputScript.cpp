// Parsing of input scripts and lookup of a frame's events; the writing of
// events and header lines as lines that parse back to the same thing.
// Relies on Key for key names; positions stay fractions until Input applies them.
#include "engine/input/InputScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "engine/platform/Log.h"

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

bool IsHeaderWord(std::string_view word) {
  return word == "version" || word == "seed" || word == "setting" || word == "window" ||
         word == "clock" || word == "pref";
}

constexpr std::string_view kButtonNames[] = {"left", "right", "middle"};

constexpr int kMaxInt = std::numeric_limits<int>::max();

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
    // The last int is kept free: a tap or a key ends in the frame after its own.
    if (ec != std::errc() || end != word.data() + word.size() || value < 0 || value == kMaxInt)
      Fail(fmt::format("frame must be a whole number from 0 to {}, not '{}'", kMaxInt - 1, word));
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

  void Arguments(const std::vector<std::string_view>& words, size_t first, size_t count,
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
    p.Arguments(words, 1, 1, "a version such as 0.1.0");
    once(h.version);
    h.version = {{std::string(words[1]), line}};
  } else if (name == "seed") {
    p.Arguments(words, 1, 1, "a whole number of 0 or more");
    once(h.seed);
    h.seed = {{p.Whole<uint64_t>(words[1], "the seed"), line}};
  } else if (name == "setting") {
    p.Arguments(words, 1, 1, "KEY=VALUE");
    const auto text = Unescape(words[1]);
    const size_t eq = text ? text->find('=') : std::string::npos;
    if (eq == std::string::npos || eq == 0)
      p.Fail(fmt::format("'setting' takes KEY=VALUE, not '{}'", words[1]));
    h.settings.push_back({{text->substr(0, eq), text->substr(eq + 1)}, line});
  } else if (name == "window") {
    p.Arguments(words, 1, 1, "a size WxH such as 1280x720");
    once(h.window);
    const std::string_view size = words[1];
    const size_t x = size.find('x');
    if (x == std::string_view::npos) p.Fail(fmt::format("'window' takes WxH, not '{}'", size));
    const int w = p.Whole<int>(size.substr(0, x), "the width");
    const int hgt = p.Whole<int>(size.substr(x + 1), "the height");
    if (w <= 0 || hgt <= 0) p.Fail(fmt::format("'window' takes a size above 0, not '{}'", size));
    h.window = {{glm::ivec2(w, hgt), line}};
  } else if (name == "pref") {
    p.Arguments(words, 1, 3, "a key, 'int' or 'text', and the value");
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
    p.Arguments(words, 1, 2, "milliseconds since 1970 and a UTC offset in seconds");
    once(h.clock);
    const std::pair<int64_t, int64_t> clock{p.Whole<int64_t>(words[1], "the clock"),
                                            p.Whole<int64_t>(words[2], "the offset")};
    h.clock = {{clock, line}};
  }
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
  int lineNumber = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) continue;

    LineParser p(fileName, lineNumber);
    if (IsHeaderWord(words[0])) {
      if (!events.empty())
        p.Fail(fmt::format("'{}' is a header line and must come before the first event", words[0]));
      ParseHeader(p, words, lineNumber, header);
      continue;
    }
    if (words.size() < 2) p.Fail("expected 'FRAME ACTION [ARGS]'");
    ScriptEvent e;
    e.frame = p.Frame(words[0]);
    e.line = lineNumber;
    const std::string_view action = words[1];

    auto position = [&] {
      p.Arguments(words, 2, 2, "two screen fractions, x and y");
      e.position = {p.Fraction(words[2], "x"), p.Fraction(words[3], "y")};
    };
    // A recorded device position may lie off the screen (a drag held past its edge).
    auto devicePosition = [&](size_t first) {
      e.devicePosition = {p.Number<double>(words[first], "x"),
                          p.Number<double>(words[first + 1], "y")};
      e.position = glm::vec2(e.devicePosition);
    };
    auto touch = [&] {
      p.Arguments(words, 2, 3, "a touch source id and x and y");
      e.source = p.Whole<int64_t>(words[2], "the touch source");
      devicePosition(3);
    };
    auto key = [&] {
      p.Arguments(words, 2, 1, "a key name such as Escape, Space or P");
      const auto k = KeyFromName(words[2]);
      if (!k || *k == Key::Unknown) p.Fail(fmt::format("unknown key '{}'", words[2]));
      e.key = *k;
    };
    auto button = [&] {
      p.Arguments(words, 2, 1, "a mouse button: left, right or middle");
      const auto* it = std::find(std::begin(kButtonNames), std::end(kButtonNames), words[2]);
      if (it == std::end(kButtonNames)) p.Fail(fmt::format("unknown mouse button '{}'", words[2]));
      e.button = static_cast<int>(it - std::begin(kButtonNames));
    };
    auto none = [&] { p.Arguments(words, 2, 0, "no arguments"); };

    if (action == "tap") {
      position();
      e.action = ScriptAction::Press;
      events.push_back(e);
      e.action = ScriptAction::Release;
      ++e.frame;
    } else if (action == "press") {
      position();
      e.action = ScriptAction::Press;
    } else if (action == "move") {
      position();
      e.action = ScriptAction::Move;
    } else if (action == "release") {
      none();
      e.action = ScriptAction::Release;
    } else if (action == "key") {
      key();
      e.action = ScriptAction::KeyDown;
      events.push_back(e);
      e.action = ScriptAction::KeyUp;
      ++e.frame;
    } else if (action == "hold-key") {
      key();
      e.action = ScriptAction::KeyDown;
    } else if (action == "release-key") {
      key();
      e.action = ScriptAction::KeyUp;
    } else if (action == "click") {
      // The rest of the line, so object names may hold spaces.
      if (words.size() < 3) p.Fail("'click' takes the path of a UI element, such as Panel/Confirm");
      e.action = ScriptAction::Click;
      e.path =
          std::string(words[2].data(), words.back().data() + words.back().size() - words[2].data());
    } else if (action == "pause") {
      none();
      e.action = ScriptAction::Pause;
    } else if (action == "resume") {
      none();
      e.action = ScriptAction::Resume;
    } else if (action == "quit") {
      none();
      e.action = ScriptAction::Quit;
    } else if (action == "dt") {
      p.Arguments(words, 2, 1, "the frame's duration in seconds");
      e.action = ScriptAction::FrameTime;
      e.seconds = p.Number(words[2], "the frame's duration");
      if (!(e.seconds >= 0.0f && e.seconds <= 1.0f))
        p.Fail(fmt::format("the frame's duration must be from 0 to 1 seconds, not {}", words[2]));
      if (const auto [it, added] = frameTimeLines.emplace(e.frame, lineNumber); !added)
        p.Fail(fmt::format("frame {} already has a duration (line {})", e.frame, it->second));
    } else if (action == "touch-down" || action == "touch-move" || action == "touch-up") {
      touch();
      e.action = action == "touch-down"   ? ScriptAction::TouchDown
                 : action == "touch-move" ? ScriptAction::TouchMove
                                          : ScriptAction::TouchUp;
    } else if (action == "mouse-down" || action == "mouse-up") {
      button();
      e.action = action == "mouse-down" ? ScriptAction::MouseDown : ScriptAction::MouseUp;
    } else if (action == "mouse-move") {
      p.Arguments(words, 2, 2, "x and y as fractions of the screen");
      devicePosition(2);
      e.action = ScriptAction::MouseMove;
    } else if (action == "text") {
      p.Arguments(words, 2, 1, "one word of text, with \\xHH for spaces and other bytes");
      const auto text = Unescape(words[2]);
      if (!text) p.Fail(fmt::format("'text' has a broken \\xHH escape in '{}'", words[2]));
      e.action = ScriptAction::Text;
      e.text = *text;
    } else if (action == "release-all") {
      none();
      e.action = ScriptAction::ReleaseAll;
    } else {
      p.Fail(fmt::format(
          "unknown action '{}' (expected tap, press, move, release, key, hold-key, release-key, "
          "click, pause, resume, quit, dt, touch-down, touch-move, touch-up, mouse-down, "
          "mouse-up, mouse-move, text or release-all)",
          action));
    }
    events.push_back(std::move(e));
  }
  InputScript script(std::move(events), std::move(header));
  script.fileName_ = fileName;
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

std::string InputScript::Format(const ScriptEvent& e) {
  const std::string frame = std::to_string(e.frame);
  // fmt's shortest form of a float reads back to the same float.
  auto at = [&](const char* action) {
    return fmt::format("{} {} {} {}", frame, action, e.position.x, e.position.y);
  };
  auto touch = [&](const char* action) {
    return fmt::format("{} {} {} {} {}", frame, action, e.source, e.devicePosition.x,
                       e.devicePosition.y);
  };
  auto button = [&](const char* action) {
    return fmt::format("{} {} {}", frame, action, kButtonNames[std::clamp(e.button, 0, 2)]);
  };
  switch (e.action) {
    case ScriptAction::Press:
      return at("press");
    case ScriptAction::Move:
      return at("move");
    case ScriptAction::Release:
      return frame + " release";
    case ScriptAction::KeyDown:
      return fmt::format("{} hold-key {}", frame, KeyName(e.key));
    case ScriptAction::KeyUp:
      return fmt::format("{} release-key {}", frame, KeyName(e.key));
    case ScriptAction::Click:
      return fmt::format("{} click {}", frame, e.path);
    case ScriptAction::Pause:
      return frame + " pause";
    case ScriptAction::Resume:
      return frame + " resume";
    case ScriptAction::Quit:
      return frame + " quit";
    case ScriptAction::FrameTime:
      return fmt::format("{} dt {}", frame, e.seconds);
    case ScriptAction::TouchDown:
      return touch("touch-down");
    case ScriptAction::TouchMove:
      return touch("touch-move");
    case ScriptAction::TouchUp:
      return touch("touch-up");
    case ScriptAction::MouseDown:
      return button("mouse-down");
    case ScriptAction::MouseUp:
      return button("mouse-up");
    case ScriptAction::MouseMove:
      return fmt::format("{} mouse-move {} {}", frame, e.devicePosition.x, e.devicePosition.y);
    case ScriptAction::Text:
      return fmt::format("{} text {}", frame, Escape(e.text));
    case ScriptAction::ReleaseAll:
      return frame + " release-all";
  }
  return frame + " quit";
}

std::string InputScript::Format(const ScriptHeader& h) {
  std::string out;
  if (h.version) out += fmt::format("version {}\n", h.version->value);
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
