// WordBank: one list of praise words, an element of the game manager's word vault.
// Relies on the field list for loading from the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/content/FieldsFwd.h"

namespace aerolune {

struct WordBank {
  std::vector<std::string> words;
  static void Describe(engine::Fields<WordBank>& f);
};

}  // namespace aerolune
