// Text: a label in one font, size and colour, aligned nine ways in its
// rectangle and wrapped at its width, optionally outlined; UTF-8. Relies on Font and TextLayout.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIEnums.h"

namespace engine {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let taps through to what they label

  std::string text;
  std::shared_ptr<Font> font;  // null: Font::Default()
  int fontSize = 36;           // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
  // A line wider than the box draws smaller until it fits, rather than running past or
  // wrapping: for labels whose length depends on the language.
  bool shrinkToFit = false;
  // A rim drawn around every glyph so the label stays readable over any background;
  // off while the colour is fully transparent. Width in canvas units.
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  float outlineWidth = 3.0f;

  static void Describe(Fields<Text>& f);

  void Populate(UIMeshBuilder& out) override;
  // The glyphs as the last layout places them, in screen pixels (tests, sizing).
  TextLayoutResult LayoutGlyphs();
  // The font drawn with: `font`, or the game's default.
  Font* ResolvedFont();

 protected:
  // The characters with their colours and sizes; rich text reads its tags here.
  virtual std::vector<StyledChar> Styled() const;

  template <typename T>
  static void DescribeText(Fields<T>& f) {
    DescribeGraphic(f);
    f.value("text", static_cast<std::string T::*>(&Text::text))
        .asset("font", static_cast<std::shared_ptr<Font> T::*>(&Text::font))
        .value("fontSize", static_cast<int T::*>(&Text::fontSize))
        .value("alignment", static_cast<TextAnchor T::*>(&Text::alignment))
        .value("wrap", static_cast<bool T::*>(&Text::wrap))
        .value("lineSpacing", static_cast<float T::*>(&Text::lineSpacing))
        .value("shrinkToFit", static_cast<bool T::*>(&Text::shrinkToFit))
        .value("outlineColor", static_cast<Color T::*>(&Text::outlineColor))
        .value("outlineWidth", static_cast<float T::*>(&Text::outlineWidth));
  }
};

}  // namespace engine
