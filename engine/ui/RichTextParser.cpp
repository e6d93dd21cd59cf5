// Tag parsing for rich text.
// Relies only on the standard library and Color.
#include "engine/ui/RichTextParser.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Turns tagged text into styled runs in one left-to-right scan. Parse keeps a stack of colours and
// a stack of sizes, and the top of each, or the base value when it is empty, styles the next
// piece. Tag values go through ParseHexColor and ParseSize, which drop one matching pair of quotes
// and leave their output unchanged on failure.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseSize(std::string_view value, float& out) {
  value = Unquote(value);
  if (value.empty()) return false;
  float v = 0.0f;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  // The number must use up the whole value, so "12px" fails. Writing the test as !(v > 0) refuses
  // NaN along with zero and negatives.
  if (ec != std::errc() || end != value.data() + value.size() || !(v > 0.0f) || !std::isfinite(v))
    return false;
  out = v;
  return true;
}

}  // namespace

bool RichTextParser::ParseHexColor(std::string_view value, Color& out) {
  value = Unquote(value);
  if (value.empty() || value.front() != '#') return false;
  value.remove_prefix(1);
  if (value.size() != 6 && value.size() != 8) return false;
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // Two digits make a channel: "#FF8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, and alpha
  // stays at 1 because there is no fourth pair.
  for (size_t i = 0; i < value.size(); i += 2) {
    const int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::vector<RichSpan> RichTextParser::Parse(std::string_view text, Color baseColor,
                                            float baseSize) {
  // With separate stacks, closing tags need not mirror the opening order: a closing colour tag
  // leaves an open size in force.
  std::vector<Color> colors;
  std::vector<float> sizes;
  std::vector<RichSpan> out;
  auto emit = [&](std::string_view piece) {
    if (piece.empty()) return;
    const Color c = colors.empty() ? baseColor : colors.back();
    const float s = sizes.empty() ? baseSize : sizes.back();
    if (!out.empty() && out.back().color == c && out.back().size == s)
      out.back().text.append(piece);
    else
      out.push_back({std::string(piece), c, s});
  };
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      emit(text.substr(i));
      break;
    }
    emit(text.substr(i, open - i));
    const size_t close = text.find('>', open + 1);
    bool consumed = false;
    if (close != std::string_view::npos) {
      const std::string_view tag = text.substr(open + 1, close - open - 1);
      Color c;
      float s = 0.0f;
      if (tag == "/color" && !colors.empty()) {
        colors.pop_back();
        consumed = true;
      } else if (tag == "/size" && !sizes.empty()) {
        sizes.pop_back();
        consumed = true;
      } else if (tag.starts_with("color=") && ParseHexColor(tag.substr(6), c)) {
        colors.push_back(c);
        consumed = true;
      } else if (tag.starts_with("size=") && ParseSize(tag.substr(5), s)) {
        sizes.push_back(s);
        consumed = true;
      }
    }
    if (consumed) {
      i = close + 1;
    } else {
      emit("<");  // not a tag we know: the text shows it as written
      // Resumes just after the '<', not after the '>', so a real tag inside the rejected stretch
      // is still found, as in "a < <size=20>b".
      i = open + 1;
    }
  }
  return out;
}

}  // namespace engine
