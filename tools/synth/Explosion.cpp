// The helicopter's crash: a low thump, a noise burst and falling debris crackle.
// Relies on Noise, Biquad, Envelope and a small room for the tail.
#include "tools/synth/Explosion.h"

#include <cmath>
#include <vector>

#include "tools/synth/Biquad.h"
#include "tools/synth/Envelope.h"
#include "tools/synth/Generate.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Random.h"

namespace aerolune::synth {

Signal Explosion::First() {
  return Render({0xB00F, 105.0, 38.0, 0.32, 260.0, -1.0});
}

Signal Explosion::Second() {
  return Render({0xCAB005E, 85.0, 32.0, 0.42, 340.0, 0.24});
}

// Generate calls the lambda once per frame in time order, and the oscillators, filters and noise
// sources captured by reference carry their state from one frame to the next. Three neighbouring
// seeds separate the burst, sub and debris sources.
Signal Explosion::Render(const Recipe& r) {
  Oscillator thump(Oscillator::Wave::Sine);
  Noise burstNoise(Noise::Colour::White, r.seed);
  Noise subNoise(Noise::Colour::Brown, r.seed + 1);
  Random debris(r.seed + 2);
  Biquad burstTone(Biquad::Type::LowPass, 6000.0, 0.9);
  Biquad subTone(Biquad::Type::LowPass, 220.0);
  Biquad crackleHigh(Biquad::Type::BandPass, 2800.0, 2.0);
  Biquad crackleLow(Biquad::Type::BandPass, 950.0, 2.5);
  Oscillator echo(Oscillator::Wave::Sine);
  Biquad echoNoiseTone(Biquad::Type::LowPass, 1800.0);

  std::vector<float> dry = Generate(1.9, [&](double t) {
    // The thump falls exponentially towards thumpTo: in First it starts at 105 Hz and is near 62.6
    // Hz after 0.09 s.
    const double pitch = r.thumpTo + (r.thumpFrom - r.thumpTo) * std::exp(-t / 0.09);
    const double low = thump.Next(pitch) * Envelope::Strike(t, 0.004, 0.28);
    const double sub = subTone.Process(subNoise.Next()) * Envelope::Strike(t, 0.01, 0.55);
    // Retuned every frame while keeping the filter's state and its Q of 0.9, so the cutoff glides
    // from 5750 Hz towards 250 Hz. The 6000 Hz given at construction never shapes a sample.
    burstTone.Tune(250.0 + 5500.0 * std::exp(-t / 0.22));
    const double burst =
        burstTone.Process(burstNoise.Next()) * Envelope::Strike(t, 0.003, r.burstDecay);

    // Debris: sparse random impacts, thinning out as the pieces settle.
    double impact = 0.0;
    const double rate = t > 0.05 ? r.crackleRate * std::exp(-(t - 0.05) / 0.45) : 0.0;
    // Dividing by the sample rate turns impacts per second into a chance per frame: 260 per second
    // is about 0.0059. Most frames therefore feed the two band-passes zero and let them ring on
    // from earlier impacts.
    if (debris.Unit() < rate / kSampleRate) impact = debris.Signed() * (0.4 + 0.6 * debris.Unit());
    const double crackle = 3.0 * crackleHigh.Process(static_cast<float>(impact)) +
                           2.0 * crackleLow.Process(static_cast<float>(impact * 0.7));

    double second = 0.0;
    // A negative start time, as in First, skips this branch. Once it runs, it draws from
    // burstNoise a second time in each frame, so the two bursts share one stream.
    if (r.secondBoomAt >= 0.0 && t >= r.secondBoomAt) {
      const double u = t - r.secondBoomAt;
      second = 0.45 * echo.Next(r.thumpTo * 1.6 + 40.0 * std::exp(-u / 0.07)) *
                   Envelope::Strike(u, 0.005, 0.2) +
               0.35 * echoNoiseTone.Process(burstNoise.Next()) * Envelope::Strike(u, 0.004, 0.18);
    }
    return 0.9 * low + 0.8 * sub + 0.55 * burst + 0.5 * crackle + second;
  });
  // The room adds 0.5 s, so the 1.9 s dry sound becomes 2.4 s.
  return Signal::Mono(WithRoom(std::move(dry), 0.55, 0.5, 0.35, 0.5));
}

}  // namespace aerolune::synth
