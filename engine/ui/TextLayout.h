// TextLayout: places styled characters in a rectangle: line breaks at spaces
// and between CJK characters (never before closing punctuation), explicit
// newlines, nine-way alignment, glyph quads snapped to whole pixels.
// Relies on Font for metrics and glyphs; all output is in screen pixels.
#pragma once

#include <glm/vec2.hpp>

#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIEnums.h"
#include "engine/ui/UIRect.h"

namespace engine {

struct StyledChar {
  char32_t codepoint = 0;
  Color color;
  float size = 0.0f;  // canvas units
};

struct TextLayoutSettings {
  UIRect rect;         // screen pixels
  float scale = 1.0f;  // screen pixels per canvas unit
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // false: lines run past the rectangle's edge
  float lineSpacing = 1.0f;
};

struct PlacedGlyph {
  const Texture* texture = nullptr;
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  Color color;
  char32_t codepoint = 0;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;  // only characters with pixels (no spaces)
  int lineCount = 0;
  glm::vec2 size{0.0f};  // of the laid-out block, pixels
};

class TextLayout {
 public:
  static TextLayoutResult Layout(Font& font, const std::vector<StyledChar>& text,
                                 const TextLayoutSettings& settings);
  static int PixelSize(float size, float scale);
  static bool IsCjk(char32_t c);
};

}  // namespace engine
