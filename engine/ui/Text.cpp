// Text layout and glyph quads.
// Relies on TextLayout and the last layout's rectangle and scale.
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/content/Fields.h"

#include "engine/ui/Utf8.h"

namespace engine {

std::vector<StyledChar> Text::Styled() const {
  std::vector<StyledChar> out;
  for (char32_t c : Utf8::Decode(text)) out.push_back({c, color, static_cast<float>(fontSize)});
  return out;
}

Font* Text::ResolvedFont() {
  if (!font) font = Font::Default();
  return font.get();
}

TextLayoutResult Text::LayoutGlyphs() {
  const RectTransform* rt = rectTransform();
  Font* f = ResolvedFont();
  if (!rt || !f) return {};
  TextLayoutSettings s;
  s.rect = rt->screenRect();
  s.scale = rt->screenScale().y;
  s.alignment = alignment;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  const std::vector<StyledChar> styled = Styled();
  if (shrinkToFit && s.rect.width > 0.0f) {
    // Measured as unwrapped lines: the widest one decides. A few passes settle the
    // pixel-size rounding; the floor keeps a runaway text legible.
    TextLayoutSettings one = s;
    one.wrap = false;
    const float floor = s.scale * 0.3f;
    for (int pass = 0; pass < 4; ++pass) {
      const float width = TextLayout::Layout(*f, styled, one).size.x;
      if (width <= s.rect.width || one.scale <= floor) break;
      one.scale = std::max(floor, one.scale * s.rect.width / width * 0.99f);
    }
    s.scale = one.scale;
    s.wrap = false;
  }
  return TextLayout::Layout(*f, styled, s);
}

namespace {

// Eight copies around the glyph read as an even rim at the widths labels use.
constexpr glm::vec2 kOutlineDirections[] = {
    {1.0f, 0.0f},  {0.7071f, 0.7071f},   {0.0f, 1.0f},  {-0.7071f, 0.7071f},
    {-1.0f, 0.0f}, {-0.7071f, -0.7071f}, {0.0f, -1.0f}, {0.7071f, -0.7071f}};

}  // namespace

void Text::Populate(UIMeshBuilder& out) {
  if (text.empty()) return;
  const TextLayoutResult layout = LayoutGlyphs();
  const RectTransform* rt = rectTransform();
  if (outlineColor.a > 0.0f && outlineWidth > 0.0f && rt) {
    // Every rim goes down before any glyph, so a rim never covers its neighbour's fill.
    const float width = outlineWidth * rt->screenScale().y;
    for (const PlacedGlyph& g : layout.glyphs) {
      Color c = DrawColor(outlineColor);
      c.a *= g.color.a;
      if (c.a <= 0.0f) continue;
      out.SetTexture(g.texture);
      for (glm::vec2 d : kOutlineDirections)
        out.AddQuad(g.min + d * width, g.max + d * width, g.uvMin, g.uvMax, c.ToVec4());
    }
  }
  for (const PlacedGlyph& g : layout.glyphs) {
    const Color c = DrawColor(g.color);
    if (c.a <= 0.0f) continue;
    out.SetTexture(g.texture);
    out.AddQuad(g.min, g.max, g.uvMin, g.uvMax, c.ToVec4());
  }
}

void Text::Describe(Fields<Text>& f) {
  DescribeText(f);
}

}  // namespace engine
