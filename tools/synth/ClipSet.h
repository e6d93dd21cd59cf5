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
  // Gated loudness of the clips (dBFS). Effects and the rotor sit together, so a flight mixes
  // to about -15 LUFS; the crash stands well above them, since its low, heavy energy weighs
  // little with the ear; the music, played at full volume, puts the menu near the flight.
  static constexpr double kEffectsDb = -13.5;
  static constexpr double kCrashDb = -9.5;
  static constexpr double kMusicDb = -15.5;
  // The start chime rings over the rotor and the music as a run begins: a little under the
  // rest, its peaks 4 dB further under the mix ceiling.
  static constexpr double kStartDb = -17.0;
  static constexpr double kCeilingDb = -1.0;
  // Lower ceilings where sounds meet in the mix (the start over the rotor and the music, the
  // crash over the music), so their sum stays under the output's ceiling.
  static constexpr double kMixCeilingDb = -6.0;

  static std::vector<Clip> RenderAll();
};

}  // namespace aerolune::synth
