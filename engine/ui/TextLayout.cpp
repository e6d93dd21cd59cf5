// Line breaking, alignment and glyph placement.
// Relies on Font's metrics at each character's pixel size.
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

// Breaks styled characters into lines, measures them and places their glyphs in a rectangle.
// Layout works in passes: advances, line ranges, line metrics with the block's size, then glyph
// positions. Lines are index ranges into the input, so characters, styles and advances stay
// matched by index.
bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

// Closing punctuation may not begin a line; opening punctuation may not end one.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U",.!?:;)]}%\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09\u300D\u300F\u3011\u3009"
      U"\u300B\u201D\u2019\u2026\u00B7\u30FC";
  return kClosing.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kOpening =
      U"([{\uFF08\u300C\u300E\u3010\u3008\u300A\u201C\u2018";
  return kOpening.find(c) != std::u32string_view::npos;
}

struct Line {
  size_t begin = 0, end = 0;  // characters shown, [begin, end)
  float width = 0.0f;         // without trailing spaces
  float ascender = 0.0f, descender = 0.0f, height = 0.0f;
};

}  // namespace

bool TextLayout::IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

int TextLayout::PixelSize(float size, float scale) {
  // At least one pixel, however small the scale; size 36 at scale 0.5 gives 18.
  return std::max(1, static_cast<int>(std::lround(size * scale)));
}

TextLayoutResult TextLayout::Layout(Font& font, const std::vector<StyledChar>& text,
                                    const TextLayoutSettings& s) {
  TextLayoutResult result;
  const size_t n = text.size();
  std::vector<float> advance(n, 0.0f);
  for (size_t i = 0; i < n; ++i)
    if (text[i].codepoint != U'\n')
      advance[i] = font.Glyph(text[i].codepoint, PixelSize(text[i].size, s.scale)).advance;

  // Reads the character before i, so i must be above zero; the caller's i > lineStart test ensures
  // it. A run of spaces allows a break only after its last one.
  auto canBreakBefore = [&](size_t i) {
    const char32_t prev = text[i - 1].codepoint, cur = text[i].codepoint;
    if (IsSpace(cur)) return false;
    if (IsSpace(prev)) return true;
    return (IsCjk(cur) || IsCjk(prev)) && !NoBreakBefore(cur) && !NoBreakAfter(prev);
  };
  auto widthOf = [&](size_t begin, size_t end) {
    while (end > begin && IsSpace(text[end - 1].codepoint)) --end;
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) w += advance[i];
    return w;
  };

  // Lines, with the character that styles an empty line (a newline's size).
  std::vector<Line> lines;
  std::vector<size_t> styleOf;
  const float maxWidth = s.rect.width + 0.5f;  // rounding must not push a fitting word down
  size_t paragraph = 0;
  // The bound includes n so that a closing newline yields a final empty line: for "a\n", n is 2,
  // and the second paragraph starts and ends at 2.
  while (paragraph <= n) {
    size_t end = paragraph;
    while (end < n && text[end].codepoint != U'\n') ++end;
    size_t lineStart = paragraph;
    size_t lastBreak = 0;
    bool haveBreak = false;
    float x = 0.0f;
    size_t i = paragraph;
    while (i < end) {
      if (i > lineStart && canBreakBefore(i)) {
        lastBreak = i;
        haveBreak = true;
      }
      if (s.wrap && i > lineStart && !IsSpace(text[i].codepoint) && x + advance[i] > maxWidth) {
        // Without a break point the word is cut at i. As i is past lineStart, each wrapped line
        // keeps at least one character, even in a box narrower than a glyph.
        const size_t brk = haveBreak && lastBreak > lineStart ? lastBreak : i;
        lines.push_back({lineStart, brk, widthOf(lineStart, brk)});
        styleOf.push_back(lineStart);
        lineStart = brk;
        while (lineStart < i && IsSpace(text[lineStart].codepoint)) ++lineStart;
        x = 0.0f;
        // Characters already passed move to the new line, so x is summed again and i is retested
        // without advancing. With advances of 10 and a width of 50, "aaa bbbb" overflows at index
        // 5; the break is at 4, the first line measures 30 and x restarts at 10.
        for (size_t k = lineStart; k < i; ++k) x += advance[k];
        haveBreak = false;
        continue;
      }
      x += advance[i];
      ++i;
    }
    lines.push_back({lineStart, end, widthOf(lineStart, end)});
    // An empty line takes its height from the newline at its start, or from the last character
    // when it ends the text.
    styleOf.push_back(lineStart < n ? lineStart : (n > 0 ? n - 1 : 0));
    if (end >= n) break;
    paragraph = end + 1;
  }
  if (n == 0) return result;

  float total = 0.0f;
  for (size_t li = 0; li < lines.size(); ++li) {
    Line& line = lines[li];
    auto take = [&](size_t i) {
      const FontMetrics m = font.Metrics(PixelSize(text[i].size, s.scale));
      line.ascender = std::max(line.ascender, m.ascender);
      line.descender = std::max(line.descender, m.descender);
      line.height = std::max(line.height, m.lineHeight);
    };
    for (size_t i = line.begin; i < line.end; ++i) take(i);
    if (line.begin == line.end) take(styleOf[li]);
    // Spacing applies between lines, not after the last: two lines of 40 at 1.5 total 60 + 40 =
    // 100.
    total += li + 1 < lines.size() ? line.height * s.lineSpacing : line.height;
    result.size.x = std::max(result.size.x, line.width);
  }
  result.size.y = total;
  result.lineCount = static_cast<int>(lines.size());

  const float hf = HorizontalFraction(s.alignment), vf = VerticalFraction(s.alignment);
  float top = s.rect.y + (s.rect.height - total) * vf;
  for (const Line& line : lines) {
    // Spare line height is split evenly above and below: ascender 30, descender 10 and height 48
    // put the baseline 34 below the top.
    const float baseline =
        top + line.ascender + (line.height - line.ascender - line.descender) * 0.5f;
    float pen = s.rect.x + (s.rect.width - line.width) * hf;
    for (size_t i = line.begin; i < line.end; ++i) {
      const StyledChar& c = text[i];
      const GlyphInfo& g = font.Glyph(c.codepoint, PixelSize(c.size, s.scale));
      if (g.texture) {
        PlacedGlyph p;
        p.texture = g.texture;
        // Only the drawn corner is rounded; pen keeps its fraction, so rounding errors do not add
        // up along the line.
        p.min = {std::round(pen + g.bearing.x), std::round(baseline + g.bearing.y)};
        p.max = p.min + g.size;
        p.uvMin = g.uvMin;
        p.uvMax = g.uvMax;
        p.color = c.color;
        p.codepoint = c.codepoint;
        result.glyphs.push_back(p);
      }
      // Runs for characters without a texture too, so spaces still take up room.
      pen += advance[i];
    }
    top += line.height * s.lineSpacing;
  }
  return result;
}

}  // namespace engine
