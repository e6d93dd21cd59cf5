// Interface sounds: start whoosh, revive tick, button click, lacking-funds buzzes, unlock fanfares.
// Relies on the oscillators, filters, envelopes, Bell and a small room.
#include "tools/synth/UiSounds.h"

#include <cmath>
#include <vector>

#include "tools/synth/Bell.h"
#include "tools/synth/Biquad.h"
#include "tools/synth/Envelope.h"
#include "tools/synth/Generate.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Oscillator.h"

namespace aerolune::synth {

namespace {
// Adds a clip to a buffer from a time in seconds, lengthening the buffer with silence when the
// clip runs past its end. That lets Unlock begin with an empty vector. Overlapping clips sum
// without any limiting, so the gains passed in must leave headroom.
void MixAt(std::vector<float>& into, const std::vector<float>& add, double at, double gain) {
  const size_t start = Frames(at);
  if (into.size() < start + add.size()) into.resize(start + add.size(), 0.0f);
  for (size_t k = 0; k < add.size(); ++k) into[start + k] += static_cast<float>(gain) * add[k];
}

// One bright plucked note for the fanfares: a soft pulse with a triangle an octave up.
std::vector<float> Pluck(double hz, double held) {
  // At a width of 0.3 the oscillator subtracts its offset of -0.4, so the pulse swings between
  // about 1.4 and -0.6.
  Oscillator pulse(Oscillator::Wave::Square, 0.0, 0.3);
  // A start phase of 0.25 puts the triangle's integral at -1 + 4 * 0.25 = 0, so the note opens
  // without a step.
  Oscillator octave(Oscillator::Wave::Triangle, 0.25);
  Biquad tone(Biquad::Type::LowPass, 4200.0, 0.8);
  const Envelope env({0.004, 0.12, 0.45, 0.25});
  return Generate(env.Length(held), [&](double t) {
    // The vibrato depth grows to 0.4% over 0.3 s, so short notes stay nearly straight: at 0.07 s
    // it is only about 0.09%. Both oscillators share the factor, which keeps them an octave apart.
    const double vibrato = 1.0 + 0.004 * std::sin(2.0 * kPi * 5.5 * t) * std::fmin(1.0, t / 0.3);
    const double v = 0.5 * pulse.Next(hz * vibrato) + 0.35 * octave.Next(2.0 * hz * vibrato);
    return tone.Process(static_cast<float>(v)) * env.Level(t, held);
  });
}
}  // namespace

Signal UiSounds::Start() {
  Noise air(Noise::Colour::Pink, 0x5EED);
  Biquad sweep(Biquad::Type::BandPass, 400.0, 1.3);
  Biquad sweep2(Biquad::Type::BandPass, 800.0, 2.0);
  Oscillator riseA(Oscillator::Wave::Saw);
  Oscillator riseB(Oscillator::Wave::Saw, 0.37);
  Biquad riseTone(Biquad::Type::LowPass, 2800.0);
  std::vector<float> dry = Generate(0.8, [&](double t) {
    const double x = std::fmin(t / 0.55, 1.0);
    // Exponential, so the pitch climbs evenly to the ear: 380 Hz at the start, 5320 Hz from 0.55 s
    // on, where x is clamped.
    const double centre = 380.0 * std::pow(14.0, x);
    sweep.Tune(centre);
    sweep2.Tune(centre * 1.5);
    const float n = air.Next();
    const double whoosh = 1.6 * sweep.Process(n) + 0.9 * sweep2.Process(n);
    // Two octaves, 220 to 880 Hz, in step with the noise sweep. The second saw runs 0.5% sharp, so
    // the pair beats at about 1 Hz low down and 4 Hz at the top.
    const double rise = 220.0 * std::pow(4.0, x);
    const double shimmer = riseTone.Process(
        static_cast<float>(0.5 * riseA.Next(rise) + 0.5 * riseB.Next(rise * 1.005)));
    // Swells to the top of the sweep, then lets go quickly.
    const double env = t < 0.5 ? std::pow(t / 0.5, 1.5) : std::exp(-(t - 0.5) / 0.09);
    // Both branches of the envelope give 1 at 0.5 s, so the level has no jump there. By 0.8 s it
    // has fallen to about 0.04.
    return (whoosh + 0.22 * shimmer) * env;
  });
  // Mixed in before the room is applied, so the bell shares the whoosh's reverberation.
  MixAt(dry, Bell::Strike(NoteHz(96.0), 0.8, 0.7, 0x5EEE), 0.48, 0.35);
  return Signal::Mono(WithRoom(std::move(dry), 0.55, 0.35, 0.3, 0.5));
}

Signal UiSounds::ReviveTick() {
  Oscillator tone(Oscillator::Wave::Sine);
  Oscillator upper(Oscillator::Wave::Sine);
  Noise knock(Noise::Colour::White, 0x71C);
  Biquad knockTone(Biquad::Type::LowPass, 3000.0);
  std::vector<float> dry = Generate(0.14, [&](double t) {
    // 1046.5 Hz is C6, the note of the first perfect-ring chime; the upper sine doubles it
    // exactly.
    const double body = tone.Next(1046.5) * Envelope::Strike(t, 0.0015, 0.028);
    const double top = upper.Next(2093.0) * Envelope::Strike(t, 0.0015, 0.012);
    const double k = knockTone.Process(knock.Next()) * Envelope::Strike(t, 0.0005, 0.003);
    return 0.8 * body + 0.25 * top + 0.3 * k;
  });
  return Signal::Mono(WithRoom(std::move(dry), 0.3, 0.5, 0.12, 0.15));
}

Signal UiSounds::Button() {
  Oscillator tone(Oscillator::Wave::Sine);
  Oscillator low(Oscillator::Wave::Sine);
  Noise tick(Noise::Colour::White, 0xB077);
  Biquad tickTone(Biquad::Type::HighPass, 3500.0);
  std::vector<float> dry = Generate(0.07, [&](double t) {
    // 1750 and 620 Hz are not in a simple ratio, so the pair reads as a click rather than a note.
    const double high = tone.Next(1750.0) * Envelope::Strike(t, 0.0008, 0.007);
    const double body = low.Next(620.0) * Envelope::Strike(t, 0.0008, 0.011);
    const double click = tickTone.Process(tick.Next()) * Envelope::Strike(t, 0.0003, 0.0018);
    return 0.6 * high + 0.5 * body + 0.6 * click;
  });
  // Left dry, without the room the other interface sounds get, so the clip stays 0.07 s long.
  return Signal::Mono(std::move(dry));
}

// Variant 1 gives the double note; every other value gives the single buzz.
Signal UiSounds::LackingFunds(int variant) {
  Oscillator saw(Oscillator::Wave::Saw);
  Oscillator square(Oscillator::Wave::Square, 0.1);
  Biquad tone(Biquad::Type::LowPass, 900.0, 0.9);
  if (variant == 1) {
    // "Uh-uh": two short low notes, the second lower.
    const Envelope env({0.012, 0.06, 0.75, 0.05});
    std::vector<float> dry = Generate(0.46, [&](double t) {
      const bool second = t >= 0.2;
      // Time restarts for the second note, so its envelope and filter sweep begin afresh while the
      // oscillators keep their phase.
      const double u = second ? t - 0.2 : t;
      const double hz = second ? 138.6 : 185.0;
      // Just over half the saw's frequency: 92.8 Hz under 185 Hz, a slightly detuned octave below.
      const double v = 0.55 * saw.Next(hz) + 0.35 * square.Next(hz * 0.5015);
      // Each note opens at a 1200 Hz cutoff and settles towards 700 Hz.
      tone.Tune(700.0 + 500.0 * std::exp(-u / 0.05));
      return tone.Process(static_cast<float>(v)) * env.Level(u, second ? 0.2 : 0.13);
    });
    return Signal::Mono(WithRoom(std::move(dry), 0.3, 0.6, 0.1, 0.15));
  }
  // A single soft buzz that sags in pitch, with a slow wobble.
  const Envelope env({0.015, 0.08, 0.8, 0.09});
  std::vector<float> dry = Generate(0.42, [&](double t) {
    // Falls 6%, about a semitone, from 123.5 to 116.1 Hz by 0.33 s, then holds.
    const double hz = 123.5 * (1.0 - 0.06 * std::fmin(1.0, t / 0.33));
    // Swings between 0.5 and 1 sixteen times a second, starting at 1 so the attack keeps its full
    // level.
    const double wobble = 0.75 + 0.25 * std::cos(2.0 * kPi * 16.0 * t);
    const double v = 0.55 * saw.Next(hz) + 0.35 * square.Next(hz * 1.003);
    tone.Tune(650.0);
    return tone.Process(static_cast<float>(v)) * env.Level(t, 0.33) * wobble;
  });
  return Signal::Mono(WithRoom(std::move(dry), 0.3, 0.6, 0.1, 0.15));
}

Signal UiSounds::Unlock(int variant) {
  std::vector<float> dry;
  if (variant == 1) {
    // C major, climbing to the octave, which rings on.
    const double notes[] = {72.0, 76.0, 79.0, 84.0};
    for (int i = 0; i < 4; ++i)
      MixAt(dry, Pluck(NoteHz(notes[i]), i == 3 ? 0.45 : 0.07), 0.085 * i, 0.6);
    // Starts with the last note, at 3 * 0.085 = 0.255 s; change the spacing and this must move
    // too.
    MixAt(dry, Bell::Strike(NoteHz(96.0), 0.7, 0.9, 0xFA1), 0.255, 0.3);
  } else {
    // G major, quicker, ending on a held chord with a bell on top.
    const double notes[] = {67.0, 71.0, 74.0, 79.0, 83.0};
    for (int i = 0; i < 5; ++i) MixAt(dry, Pluck(NoteHz(notes[i]), 0.05), 0.065 * i, 0.6);
    // The run's last note starts at 0.26 s, so the chord lands about one step later. Each voice is
    // quieter because three sound together.
    for (double n : {79.0, 83.0, 86.0}) MixAt(dry, Pluck(NoteHz(n), 0.4), 0.33, 0.35);
    MixAt(dry, Bell::Strike(NoteHz(91.0), 0.8, 0.9, 0xFA2), 0.33, 0.3);
  }
  return Signal::Mono(WithRoom(std::move(dry), 0.6, 0.35, 0.28, 0.6));
}

}  // namespace aerolune::synth
