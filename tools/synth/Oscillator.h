// Band-limited oscillators: sine, saw, pulse/square and triangle.
// Relies on polyBLEP corrections so bright waves stay free of audible aliasing.
#pragma once

namespace aerolune::synth {

class Oscillator {
 public:
  enum class Wave { Sine, Saw, Square, Triangle };

  // `phase` in cycles; `pulseWidth` only matters for Square (0.5 is a true square).
  explicit Oscillator(Wave wave, double phase = 0.0, double pulseWidth = 0.5);

  // One sample at `frequency` Hz, then advances the phase.
  float Next(double frequency);
  double Phase() const { return phase_; }

 private:
  float Square(double dt) const;

  Wave wave_;
  double phase_;
  double width_;
  double triangle_ = 0.0;
};

}  // namespace aerolune::synth
