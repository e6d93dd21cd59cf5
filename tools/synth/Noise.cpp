// Seeded white, pink and brown noise.
// Relies on Random for the raw values and Paul Kellet's filter for the pink slope.
#include "tools/synth/Noise.h"

namespace aerolune::synth {

float Noise::Next() {
  const double white = random_.Signed();
  switch (colour_) {
    case Colour::White:
      return static_cast<float>(white);
    case Colour::Pink: {
      b_[0] = 0.99886 * b_[0] + white * 0.0555179;
      b_[1] = 0.99332 * b_[1] + white * 0.0750759;
      b_[2] = 0.96900 * b_[2] + white * 0.1538520;
      b_[3] = 0.86650 * b_[3] + white * 0.3104856;
      b_[4] = 0.55000 * b_[4] + white * 0.5329522;
      b_[5] = -0.7616 * b_[5] - white * 0.0168980;
      const double pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + white * 0.5362;
      b_[6] = white * 0.115926;
      return static_cast<float>(pink * 0.2);
    }
    case Colour::Brown:
      // Leaky so the walk cannot wander off into a DC offset.
      brown_ = brown_ * 0.997 + white * 0.03;
      return static_cast<float>(brown_ * 2.5);
  }
  return 0.0f;
}

}  // namespace aerolune::synth
