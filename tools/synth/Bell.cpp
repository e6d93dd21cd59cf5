// A struck bell: additive partials with faster-dying upper partials and a strike transient.
// Relies on Noise and Biquad for the strike; partials above 18 kHz are left out.
#include "tools/synth/Bell.h"

#include <cmath>

#include "tools/synth/Biquad.h"
#include "tools/synth/Envelope.h"
#include "tools/synth/Generate.h"
#include "tools/synth/Noise.h"

namespace aerolune::synth {

namespace {
struct Partial {
  double ratio;
  double level;
  double decay;  // seconds
};
// Near-harmonic low partials keep the pitch clear; the stretched upper ones give the shimmer.
constexpr Partial kPartials[] = {{1.0, 1.0, 0.55},  {2.0, 0.42, 0.32},  {3.01, 0.22, 0.2},
                                 {4.17, 0.2, 0.13}, {5.43, 0.12, 0.09}, {6.79, 0.08, 0.06}};
}  // namespace

std::vector<float> Bell::Strike(double hz, double brightness, double seconds,
                                unsigned long long seed) {
  Noise strikeNoise(Noise::Colour::White, seed);
  Biquad strikeTone(Biquad::Type::BandPass, hz * 3.0, 1.5);
  return Generate(seconds, [&](double t) {
    double sum = 0.0;
    for (size_t k = 0; k < std::size(kPartials); ++k) {
      const Partial& p = kPartials[k];
      if (hz * p.ratio > 18000.0) continue;
      const double level = k == 0 ? p.level : p.level * std::pow(0.35 + 0.65 * brightness, k);
      const double decay = p.decay * (0.8 + 0.4 * brightness);
      sum += level * std::sin(2.0 * kPi * hz * p.ratio * t) * Envelope::Strike(t, 0.002, decay);
    }
    // A second fundamental a hair sharp beats slowly against the first.
    sum += 0.3 * std::sin(2.0 * kPi * (hz + 1.3) * t) * Envelope::Strike(t, 0.002, 0.6);
    const double strike =
        strikeTone.Process(strikeNoise.Next()) * Envelope::Strike(t, 0.0005, 0.006) * brightness;
    return 0.5 * sum + 0.6 * strike;
  });
}

}  // namespace aerolune::synth
