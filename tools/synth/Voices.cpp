// The music's instruments, each rendering one note into a mono buffer.
// Relies on the band-limited oscillators, filters, noise and envelopes.
#include "tools/synth/Voices.h"

#include <cmath>

#include "tools/synth/Biquad.h"
#include "tools/synth/Envelope.h"
#include "tools/synth/Generate.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Oscillator.h"

namespace aerolune::synth {

std::vector<float> Voices::Lead(double hz, double held) {
  // Both oscillators and the filter keep their state between calls and the lambda holds them by
  // reference, so the samples have to be made once each and in time order.
  Oscillator tri(Oscillator::Wave::Triangle, 0.25);
  Oscillator pulse(Oscillator::Wave::Square, 0.0, 0.5);
  Biquad tone(Biquad::Type::LowPass, 3200.0, 0.8);
  const Envelope env({0.008, 0.15, 0.7, 0.14});
  return Generate(env.Length(held), [&](double t) {
    // Vibrato fades in, as a singer would lean into a long note.
    const double depth = 0.005 * std::fmin(1.0, std::fmax(0.0, (t - 0.15) / 0.25));
    // Depth is 0 up to 0.15 s, half at 0.275 s and full from 0.4 s on. A 440 Hz note then swings
    // about 2.2 Hz either way, 5.2 times a second.
    const double f = hz * (1.0 + depth * std::sin(2.0 * kPi * 5.2 * t));
    const double v = 0.75 * tri.Next(f) + 0.3 * pulse.Next(f);
    return tone.Process(static_cast<float>(v)) * env.Level(t, held);
  });
}

std::vector<float> Voices::Arp(double hz, double held) {
  Oscillator pulse(Oscillator::Wave::Square, 0.0, 0.25);
  Biquad tone(Biquad::Type::LowPass, 2400.0, 0.9);
  const Envelope env({0.002, 0.07, 0.15, 0.06});
  return Generate(env.Length(held),
                  [&](double t) { return tone.Process(pulse.Next(hz)) * env.Level(t, held); });
}

std::vector<float> Voices::Pad(double hz, double held, int layer) {
  const double cents = layer == 0 ? -7.0 : 7.0;
  // Cents become a ratio: at 440 Hz, layer 0 gives about 438.2 Hz and layer 1 about 441.8 Hz, so
  // together they beat some 3.6 times a second.
  const double f = hz * std::pow(2.0, cents / 1200.0);
  Oscillator saw(Oscillator::Wave::Saw, layer * 0.31);
  Oscillator sub(Oscillator::Wave::Triangle, 0.25 + layer * 0.4);
  Biquad tone(Biquad::Type::LowPass, 1400.0, 0.6);
  const Envelope env({0.3, 0.8, 0.65, 0.5});
  return Generate(env.Length(held), [&](double t) {
    // The filter opens slowly through the bar, which keeps the pad breathing.
    tone.Tune(900.0 + 900.0 * std::fmin(1.0, t / held));
    const double v = 0.6 * saw.Next(f) + 0.4 * sub.Next(f * 0.5);
    return tone.Process(static_cast<float>(v)) * env.Level(t, held);
  });
}

std::vector<float> Voices::Bass(double hz, double held) {
  Oscillator square(Oscillator::Wave::Square, 0.0, 0.5);
  Oscillator sine(Oscillator::Wave::Sine);
  Biquad tone(Biquad::Type::LowPass, 800.0, 1.0);
  const Envelope env({0.003, 0.12, 0.6, 0.05});
  return Generate(env.Length(held), [&](double t) {
    // A falling cutoff gives the pluck: 1200 Hz at the start, about 631 Hz after 0.06 s, then down
    // towards 300 Hz.
    tone.Tune(300.0 + 900.0 * std::exp(-t / 0.06));
    // The sine bypasses the filter, so the fundamental keeps its weight as the square darkens.
    const double v = 0.5 * tone.Process(square.Next(hz)) + 0.6 * sine.Next(hz);
    return v * env.Level(t, held);
  });
}

std::vector<float> Voices::Kick() {
  Oscillator body(Oscillator::Wave::Sine);
  return Generate(0.35, [&](double t) {
    // The pitch drops from 148 Hz to about 85 Hz in 35 ms and settles near 48 Hz.
    const double pitch = 48.0 + 100.0 * std::exp(-t / 0.035);
    return body.Next(pitch) * Envelope::Strike(t, 0.001, 0.14);
  });
}

std::vector<float> Voices::Snare(unsigned long long seed) {
  Noise noise(Noise::Colour::White, seed);
  Biquad band(Biquad::Type::BandPass, 1900.0, 0.7);
  Oscillator body(Oscillator::Wave::Sine);
  return Generate(0.3, [&](double t) {
    const double n = band.Process(noise.Next()) * Envelope::Strike(t, 0.001, 0.085);
    const double b =
        body.Next(185.0 + 40.0 * std::exp(-t / 0.02)) * Envelope::Strike(t, 0.001, 0.04);
    return 1.2 * n + 0.5 * b;
  });
}

std::vector<float> Voices::Hat(bool open, unsigned long long seed) {
  Noise noise(Noise::Colour::White, seed);
  Biquad high(Biquad::Type::HighPass, 7500.0, 0.8);
  // Decay and buffer length change together, and each buffer lasts over four decay times.
  const double decay = open ? 0.11 : 0.025;
  return Generate(open ? 0.45 : 0.12, [&](double t) {
    return high.Process(noise.Next()) * Envelope::Strike(t, 0.0008, decay);
  });
}

}  // namespace aerolune::synth
