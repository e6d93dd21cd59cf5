// The keys game code asks about, independent of the platform's key codes, and
// their names as input scripts write them. Relies only on the standard library.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Android's back button arrives as Escape, so GetKeyDown(Key::Escape) is the back key.
enum class Key {
  Unknown,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  Delete,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "Escape", "Space", "P", "F12", "Digit1"; "Unknown" for anything else.
std::string_view KeyName(Key key);
// The inverse, ignoring case; a lone digit such as "1" names Digit1.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
