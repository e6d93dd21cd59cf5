// The designer fields of WordBank.
// Relies on Fields.
#include "rules/WordBank.h"

#include "engine/content/Fields.h"

namespace aerolune {

void WordBank::Describe(engine::Fields<WordBank>& f) {
  f.value("words", &WordBank::words);
}

}  // namespace aerolune
