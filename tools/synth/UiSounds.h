// Interface sounds: start whoosh, revive tick, button click, lacking-funds buzzes, unlock fanfares.
// Relies on the oscillators, filters and Bell.
#pragma once

#include "tools/synth/Signal.h"

namespace aerolune::synth {

class UiSounds {
 public:
  static Signal Start();
  static Signal ReviveTick();
  static Signal Button();
  static Signal LackingFunds(int variant);  // 1 or 2
  static Signal Unlock(int variant);        // 1 or 2
};

}  // namespace aerolune::synth
