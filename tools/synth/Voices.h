// The music's instruments, each rendering one note into a mono buffer.
// Relies on the band-limited oscillators, filters, noise and envelopes.
#pragma once

#include <vector>

namespace aerolune::synth {

class Voices {
 public:
  static std::vector<float> Lead(double hz, double held);
  static std::vector<float> Arp(double hz, double held);
  // One of the pad's two detuned layers; `layer` 0 or 1 sits a few cents flat or sharp.
  static std::vector<float> Pad(double hz, double held, int layer);
  static std::vector<float> Bass(double hz, double held);
  static std::vector<float> Kick();
  static std::vector<float> Snare(unsigned long long seed);
  static std::vector<float> Hat(bool open, unsigned long long seed);
};

}  // namespace aerolune::synth
