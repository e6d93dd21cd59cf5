// Text layout and glyph quads.
// Relies on TextLayout and the last layout's rectangle and scale.
#include "engine/ui/Text.h"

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
  return TextLayout::Layout(*f, Styled(), s);
}

void Text::Populate(UIMeshBuilder& out) {
  if (text.empty()) return;
  for (const PlacedGlyph& g : LayoutGlyphs().glyphs) {
    const Color c = DrawColor(g.color);
    if (c.a <= 0.0f) continue;
    out.SetTexture(g.texture);
    out.AddQuad(g.min, g.max, g.uvMin, g.uvMax, c.ToVec4());
  }
}

}  // namespace engine
