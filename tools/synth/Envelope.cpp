// Attack-decay-sustain-release envelopes and a percussive strike shape.
// Relies on a raised-sine attack and a cubic release that ends exactly at zero.
#include "tools/synth/Envelope.h"

#include <cmath>

#include "tools/synth/Constants.h"

namespace aerolune::synth {

double Envelope::HeldLevel(double t) const {
  if (t < 0.0) return 0.0;
  if (t < adsr_.attack) return 0.5 - 0.5 * std::cos(kPi * t / adsr_.attack);
  const double since = t - adsr_.attack;
  const double decayed = adsr_.decay > 0.0 ? std::exp(-since / adsr_.decay) : 0.0;
  return adsr_.sustain + (1.0 - adsr_.sustain) * decayed;
}

double Envelope::Level(double t, double held) const {
  if (t < 0.0) return 0.0;
  if (t < held) return HeldLevel(t);
  const double into = t - held;
  if (into >= adsr_.release) return 0.0;
  const double left = 1.0 - into / adsr_.release;
  return HeldLevel(held) * left * left * left;
}

double Envelope::Strike(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
  return std::exp(-(t - attack) / decay);
}

}  // namespace aerolune::synth
