// RateUs: the prompt that asks the player to rate the game; Accept opens the
// store page, both answers are recorded and close it.
// Relies on View, the screen manager and the platform's URL opener.
#pragma once

#include "ui/View.h"

namespace aerolune {

class RateUs : public View {
 public:
  void Awake() override;

  static void Describe(engine::Fields<RateUs>&) {}

 private:
  void ChoiceMade(bool accepted);
};

}  // namespace aerolune
