// The helicopter's rotor: a steady loop and rising/falling variants that hand over to it.
// Relies on blade-synchronous envelopes, so every clip starts and ends between two blade beats.
#pragma once

#include <functional>

#include "tools/synth/Signal.h"

namespace aerolune::synth {

class Rotor {
 public:
  // Blade beats per second at rest; 44100 / 12 is a whole number of samples per beat.
  static constexpr double kBeatHz = 12.0;

  // Speed factor (1 = at rest) and intensity (1 = at rest) over time in seconds.
  struct Shape {
    std::function<double(double)> rate;
    std::function<double(double)> intensity;
    double shapedSeconds = 0.0;  // after this both are 1 and the clip runs to the next beat
  };

  // Exactly `beats` blade beats at rest.
  static Signal Steady(int beats);
  // Spins up, holds, then settles back to rest so the steady loop can follow.
  static Signal Rising();
  // Starts spun up (where a rise holds), slows below rest, then settles back to rest.
  static Signal Falling();

 private:
  static Signal Render(const Shape& shape, double minimumSeconds);
};

}  // namespace aerolune::synth
