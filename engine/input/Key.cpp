// Key names for scripts and messages.
// Relies only on the standard library.
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace engine {

namespace {
// Converts between Key values and their text names through one table indexed by the enum's numeric
// value. The strings must therefore stay in the exact order of Key: an enumerator added there
// without a string at the same place here shifts every later name. KeyName indexes the table
// directly, while KeyFromName scans it.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Unknown",
    "Escape",
    "Space",
    "Return",
    "Backspace",
    "Tab",
    "Delete",
    "Up",
    "Down",
    "Left",
    "Right",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Digit0",
    "Digit1",
    "Digit2",
    "Digit3",
    "Digit4",
    "Digit5",
    "Digit6",
    "Digit7",
    "Digit8",
    "Digit9",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter because std::tolower is undefined for negative values, which a plain char can
  // hold.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
}  // namespace

std::string_view KeyName(Key key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? kNames[i] : kNames[0];
}

std::optional<Key> KeyFromName(std::string_view name) {
  // A bare digit matches no table entry, so it is computed: "7" gives Digit0 + 7, which is Digit7
  // as long as the ten digits stay consecutive in Key.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
  // Starts at 1 so that the text "Unknown" yields nullopt, not Key::Unknown.
  for (int i = 1; i < kKeyCount; ++i)
    if (EqualsIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace engine
