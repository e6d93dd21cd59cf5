// UTF-8 decoding and encoding for UI text and typed input.
// Relies only on the standard library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
 public:
  // Malformed bytes become U+FFFD each, so bad text shows rather than vanishes.
  static std::u32string Decode(std::string_view text);
  static void Append(std::string& out, char32_t codepoint);
  static std::string Encode(std::u32string_view text);
  // Drops the last code point (a backspace); nothing happens to empty text.
  static void PopBack(std::string& text);
};

}  // namespace engine
