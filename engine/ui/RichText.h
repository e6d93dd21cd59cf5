// RichText: a Text whose string may colour and size parts of itself with
// <color=#RRGGBB[AA]>…</color> and <size=N>…</size> (N in canvas units).
// Relies on Text and RichTextParser.
#pragma once

#include "engine/ui/Text.h"

namespace engine {

class RichText : public Text {
 public:
  static void Describe(Fields<RichText>& f);

 protected:
  std::vector<StyledChar> Styled() const override;
};

}  // namespace engine
