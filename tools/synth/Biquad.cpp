// Second-order low-, high- and band-pass filters.
// Relies on the RBJ cookbook coefficients in transposed direct form II.
#include "tools/synth/Biquad.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/Constants.h"

namespace aerolune::synth {

void Biquad::Tune(double frequency, double q) {
  q_ = q;
  const double f = std::clamp(frequency, 10.0, 0.45 * kSampleRate);
  const double w = 2.0 * kPi * f / kSampleRate;
  const double cw = std::cos(w);
  const double alpha = std::sin(w) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  double b0 = 0, b1 = 0, b2 = 0;
  switch (type_) {
    case Type::LowPass:
      b0 = (1.0 - cw) / 2.0;
      b1 = 1.0 - cw;
      b2 = b0;
      break;
    case Type::HighPass:
      b0 = (1.0 + cw) / 2.0;
      b1 = -(1.0 + cw);
      b2 = b0;
      break;
    case Type::BandPass:  // peak gain 1 at the centre
      b0 = alpha;
      b1 = 0.0;
      b2 = -alpha;
      break;
  }
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0 * cw / a0;
  a2_ = (1.0 - alpha) / a0;
}

float Biquad::Process(float x) {
  const double y = b0_ * x + z1_;
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return static_cast<float>(y);
}

}  // namespace aerolune::synth
