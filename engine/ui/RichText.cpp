// Styled characters from rich text tags.
// Relies on RichTextParser and Utf8.
#include "engine/ui/RichText.h"

#include "engine/content/Fields.h"

#include "engine/ui/RichTextParser.h"
#include "engine/ui/Utf8.h"

namespace engine {

std::vector<StyledChar> RichText::Styled() const {
  std::vector<StyledChar> out;
  for (const RichSpan& span : RichTextParser::Parse(text, color, static_cast<float>(fontSize)))
    for (char32_t c : Utf8::Decode(span.text)) out.push_back({c, span.color, span.size});
  return out;
}

void RichText::Describe(Fields<RichText>& f) {
  DescribeText(f);
}

}  // namespace engine
