// RichTextParser: splits text with <color=#RRGGBB[AA]>…</color> and
// <size=N>…</size> tags (nested, in any order) into styled runs. Anything
// else that looks like a tag, and a closing tag with nothing open, stays as
// text; a tag left open runs to the end. Relies on Color and Utf8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct RichSpan {
  std::string text;  // UTF-8
  Color color;
  float size = 0.0f;
  friend bool operator==(const RichSpan&, const RichSpan&) = default;
};

class RichTextParser {
 public:
  // Neighbouring characters of the same style share one span.
  static std::vector<RichSpan> Parse(std::string_view text, Color baseColor, float baseSize);
  // "#RRGGBB" or "#RRGGBBAA" (quotes allowed around it); false for anything else.
  static bool ParseHexColor(std::string_view value, Color& out);
};

}  // namespace engine
