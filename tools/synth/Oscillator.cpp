// Band-limited oscillators: sine, saw, pulse/square and triangle.
// Relies on polyBLEP steps and a leaky integral of the square for the triangle.
#include "tools/synth/Oscillator.h"

#include <cmath>

#include "tools/synth/Constants.h"

namespace aerolune::synth {

namespace {
// Polynomial correction that rounds off a unit step crossing phase 0 of a wave.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

Oscillator::Oscillator(Wave wave, double phase, double pulseWidth)
    : wave_(wave), phase_(phase - std::floor(phase)), width_(pulseWidth) {
  // The integral of the square starts where a naive triangle at this phase would be.
  const double p = phase_;
  triangle_ = p < 0.5 ? -1.0 + 4.0 * p : 3.0 - 4.0 * p;
}

float Oscillator::Square(double dt) const {
  double v = phase_ < width_ ? 1.0 : -1.0;
  v += PolyBlep(phase_, dt);
  double falling = phase_ + 1.0 - width_;
  falling -= std::floor(falling);
  v -= PolyBlep(falling, dt);
  // A narrow pulse carries a DC offset; remove it so mixes stay centred.
  return static_cast<float>(v - (2.0 * width_ - 1.0));
}

float Oscillator::Next(double frequency) {
  const double dt = std::fmin(std::fabs(frequency) / kSampleRate, 0.5);
  double out = 0.0;
  switch (wave_) {
    case Wave::Sine:
      out = std::sin(2.0 * kPi * phase_);
      break;
    case Wave::Saw:
      out = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
      break;
    case Wave::Square:
      out = Square(dt);
      break;
    case Wave::Triangle:
      // A slight leak keeps rounding error from drifting the integral away from zero.
      triangle_ = triangle_ * 0.9995 + 4.0 * dt * Square(dt);
      out = triangle_;
      break;
  }
  phase_ += dt;
  phase_ -= std::floor(phase_);
  return static_cast<float>(out);
}

}  // namespace aerolune::synth
