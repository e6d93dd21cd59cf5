// The run's state in one line of text, which a recording keeps once a second of game time
// and at its end so that a replay can show the first frame where it parts from the run.
// Relies on the game's shared instances, which may be absent.
#pragma once

#include <string>

namespace aerolune {

// "score=12 gems=20 player=4.25,-1.5 streak=3 corridor=0123456789abcdef": the score, the gem
// bank, the helicopter's position ("-" without one), the streak and a 64-bit FNV-1a hash of
// the corridor (the generator's place and every piece's position and gap). Floats are
// written in their shortest exact form, so equal text means equal state.
std::string RunDigest();

}  // namespace aerolune
