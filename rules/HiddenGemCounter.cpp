// The main menu's hidden gem grant counter. Relies on nothing.
#include "rules/HiddenGemCounter.h"

namespace aerolune {

HiddenGemCounter::AfterToggle HiddenGemCounter::MuteToggled(int code) {
  if (code <= 5) return {code + 1, false};
  if (code == 8) return {0, true};
  return {kClosed, false};
}

}  // namespace aerolune
