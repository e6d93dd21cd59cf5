// Every clip the game plays, rendered and mastered, under the file name the scene uses.
// Relies on the sound recipes and Mastering; the rotor clips share one gain so they join.
#pragma once

#include <string>
#include <vector>

#include "tools/synth/Signal.h"

namespace aerolune::synth {

struct Clip {
  std::string name;  // file stem, e.g. "copterLoop"
  Signal signal;
  bool loop = false;
};

class ClipSet {
 public:
  // Effects sit at this gated loudness; the music a little below.
  static constexpr double kEffectsDb = -18.0;
  static constexpr double kMusicDb = -21.0;
  static constexpr double kCeilingDb = -1.0;

  static std::vector<Clip> RenderAll();
};

}  // namespace aerolune::synth
