// The ring sounds: a wooden tock for the outer ring and three rising chimes for perfect rings.
// Relies on Bell, Biquad and Noise; the chimes climb a major triad.
#include "tools/synth/RingSounds.h"

#include <cmath>
#include <vector>

#include "tools/synth/Bell.h"
#include "tools/synth/Biquad.h"
#include "tools/synth/Envelope.h"
#include "tools/synth/Generate.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Oscillator.h"

namespace aerolune::synth {

Signal RingSounds::Outer() {
  Oscillator body(Oscillator::Wave::Sine);
  Oscillator overtone(Oscillator::Wave::Sine);
  Noise knock(Noise::Colour::White, 0x70C);
  Biquad knockTone(Biquad::Type::BandPass, 2200.0, 1.2);
  std::vector<float> dry = Generate(0.25, [&](double t) {
    const double pitch = 760.0 + 140.0 * std::exp(-t / 0.012);
    const double b = body.Next(pitch) * Envelope::Strike(t, 0.001, 0.035);
    const double o = overtone.Next(pitch * 2.76) * Envelope::Strike(t, 0.001, 0.012);
    const double k = knockTone.Process(knock.Next()) * Envelope::Strike(t, 0.0005, 0.005);
    return 0.8 * b + 0.25 * o + 0.7 * k;
  });
  return Signal::Mono(WithRoom(std::move(dry), 0.3, 0.6, 0.18, 0.2));
}

Signal RingSounds::Inner(int step) {
  // C6, E6, G6: a rising triad, so a streak sounds like it is going somewhere.
  const double midi[] = {84.0, 88.0, 91.0};
  const int i = step < 1 ? 0 : (step > 3 ? 2 : step - 1);
  const double brightness = 0.55 + 0.225 * i;
  std::vector<float> chime = Bell::Strike(NoteHz(midi[i]), brightness, 1.1, 0xC41E + i);
  if (i == 2) {
    // The top of the streak adds the octave of the root just after, as a small flourish.
    const std::vector<float> sparkle = Bell::Strike(NoteHz(96.0), 0.9, 1.0, 0xC41F);
    const size_t at = Frames(0.085);
    for (size_t k = 0; k + at < chime.size() && k < sparkle.size(); ++k)
      chime[k + at] += 0.6f * sparkle[k];
  }
  return Signal::Mono(WithRoom(std::move(chime), 0.5, 0.4, 0.22, 0.5));
}

}  // namespace aerolune::synth
