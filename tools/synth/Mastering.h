// Final level handling: DC removal, gated loudness, normalisation under a peak ceiling.
// Relies on Signal; the loudness measure matches the one the clip tests apply.
#pragma once

#include "tools/synth/Signal.h"

namespace aerolune::synth {

struct MasterTarget {
  double loudnessDb = -18.0;  // gated RMS, dBFS
  double ceilingDb = -1.0;    // sample peak, dBFS
  bool trimTail = true;       // cut trailing near-silence and fade (one-shots only)
};

// Mean square over 10 ms blocks, averaging only blocks within 20 dB of the loudest, in dBFS.
// Ignoring the quiet tail keeps short and long sounds comparable.
double GatedLoudnessDb(const Signal& s);
double PeakDb(const Signal& s);
double RmsDb(const Signal& s);

void RemoveDc(Signal& s);
// Scales by `gain`, softly bending any peak above the ceiling back under it.
void ApplyGain(Signal& s, double gain, double ceilingDb);
// Gain that brings `s` to the target loudness once the ceiling has been applied.
double GainForTarget(const Signal& s, const MasterTarget& target);
// RemoveDc, optional tail trim, then normalisation; returns the gain used.
double Master(Signal& s, const MasterTarget& target);

}  // namespace aerolune::synth
