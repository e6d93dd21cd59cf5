// Colour of a graphic as drawn.
// Relies on RectTransform's group alpha from the last layout.
#include "engine/ui/Graphic.h"

#include "engine/content/Fields.h"

namespace engine {

Color Graphic::DrawColor() const {
  return DrawColor(color);
}

Color Graphic::DrawColor(Color base) const {
  Color c = base * tint_;
  if (const RectTransform* rt = rectTransform()) c.a *= rt->groupAlpha();
  return c;
}

}  // namespace engine
