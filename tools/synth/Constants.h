// Shared numbers of the synthesiser: the output rate and a few musical helpers.
// Relies on <cmath> only.
#pragma once

#include <cmath>
#include <cstddef>

namespace aerolune::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

inline size_t Frames(double seconds) {
  return static_cast<size_t>(std::lround(seconds * kSampleRate));
}

// Equal temperament, A4 = 440 Hz; MIDI note numbers.
inline double NoteHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

inline double DbToGain(double db) {
  return std::pow(10.0, db / 20.0);
}

}  // namespace aerolune::synth
