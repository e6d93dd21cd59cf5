// Overlay labels: collection and drawing.
// Relies on TextLayout with a scale of one (sizes are already pixels).
#include "engine/ui/Overlay.h"

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIMeshBuilder.h"
#include "engine/ui/Utf8.h"

namespace engine {

// Queues text labels in one function-local static and turns them into textured quads on request.
// Label adds entries, AppendTo lays out each one in order and emits a quad per placed glyph, and
// Clear empties the list. AppendTo leaves the list untouched, so the same labels are drawn again
// until Clear runs.
Overlay::State& Overlay::Get() {
  static State state;
  return state;
}

void Overlay::Label(glm::vec2 position, glm::vec2 size, std::string text, Color color,
                    int fontSize) {
  Get().labels.push_back({position, size, std::move(text), color, fontSize});
}

void Overlay::Clear() {
  Get().labels.clear();
}
size_t Overlay::labelCount() {
  return Get().labels.size();
}
void Overlay::SetFont(std::shared_ptr<Font> font) {
  Get().font = std::move(font);
}

void Overlay::AppendTo(UIDrawList& out) {
  State& s = Get();
  if (s.labels.empty()) return;
  // Looked up at the first draw that has labels, then kept; SetFont with null makes the next such
  // draw look again.
  if (!s.font) s.font = Font::Default();
  if (!s.font) return;
  UIMeshBuilder builder(out);
  for (const Entry& e : s.labels) {
    std::vector<StyledChar> chars;
    for (char32_t c : Utf8::Decode(e.text))
      chars.push_back({c, e.color, static_cast<float>(e.fontSize)});
    TextLayoutSettings settings;
    settings.rect = {e.position.x, e.position.y, e.size.x, e.size.y};
    for (const PlacedGlyph& g : TextLayout::Layout(*s.font, chars, settings).glyphs) {
      builder.SetTexture(g.texture);
      builder.AddQuad(g.min, g.max, g.uvMin, g.uvMax, g.color.ToVec4());
    }
  }
}

}  // namespace engine
