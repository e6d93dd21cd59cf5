// Parsing of input scripts and lookup of a frame's events.
// Relies on Key for key names; positions stay fractions until Input applies them.
#include "engine/input/InputScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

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

  float Fraction(std::string_view word, const char* axis) const {
    // from_chars, unlike strtof, ignores the locale's decimal separator.
    float value = 0.0f;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size())
      Fail(fmt::format("{} must be a number, not '{}'", axis, word));
    if (!(value >= 0.0f && value <= 1.0f))
      Fail(fmt::format("{} must be a fraction of the screen from 0 to 1, not {}", axis, word));
    return value;
  }

  void Arguments(const std::vector<std::string_view>& words, size_t count,
                 std::string_view usage) const {
    if (words.size() != count + 2) Fail(fmt::format("'{}' takes {}", words[1], usage));
  }

 private:
  const std::string& fileName_;
  int line_;
};

}  // namespace

InputScript::InputScript(std::vector<ScriptEvent> events) : events_(std::move(events)) {
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
}

InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
  std::vector<ScriptEvent> events;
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
    if (words.size() < 2) p.Fail("expected 'FRAME ACTION [ARGS]'");
    ScriptEvent e;
    e.frame = p.Frame(words[0]);
    e.line = lineNumber;
    const std::string_view action = words[1];

    auto position = [&] {
      p.Arguments(words, 2, "two screen fractions, x and y");
      e.position = {p.Fraction(words[2], "x"), p.Fraction(words[3], "y")};
    };
    auto key = [&] {
      p.Arguments(words, 1, "a key name such as Escape, Space or P");
      const auto k = KeyFromName(words[2]);
      if (!k || *k == Key::Unknown) p.Fail(fmt::format("unknown key '{}'", words[2]));
      e.key = *k;
    };
    auto none = [&] { p.Arguments(words, 0, "no arguments"); };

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
    } else {
      p.Fail(fmt::format(
          "unknown action '{}' (expected tap, press, move, release, key, hold-key, release-key, "
          "click, pause, resume or quit)",
          action));
    }
    events.push_back(std::move(e));
  }
  return InputScript(std::move(events));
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

}  // namespace engine
