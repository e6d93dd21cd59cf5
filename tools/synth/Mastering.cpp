// Final level handling: DC removal, gated loudness, normalisation under a peak ceiling.
// Relies on Signal; the loudness measure matches the one the clip tests apply.
#include "tools/synth/Mastering.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/synth/Constants.h"

namespace aerolune::synth {

namespace {
// 10 ms at 44100 Hz.
constexpr size_t kBlockFrames = 441;

// Soft knee: unity below `knee`, then a tanh curve that approaches `ceiling` but never reaches it.
float Bend(float x, float knee, float ceiling) {
  const float a = std::fabs(x);
  if (a <= knee) return x;
  // The slope of tanh is 1 at zero, so the curve leaves the knee without a corner. With a ceiling
  // of 0.5 and a knee of 0.375, an input of 0.5 comes out near 0.47. The ceiling must lie above
  // the knee, or this divides by zero.
  const float room = ceiling - knee;
  const float bent = knee + room * std::tanh((a - knee) / room);
  return x < 0 ? -bent : bent;
}

// The floor is absolute, about 0.0005 of full scale, and is compared with the signal before Master
// scales it. One channel above it is enough to keep a frame.
void TrimTail(Signal& s) {
  const int ch = s.Channels();
  const float floor = static_cast<float>(DbToGain(-66.0));
  size_t last = 0;
  for (size_t f = 0; f < s.Frames(); ++f)
    for (int c = 0; c < ch; ++c)
      if (std::fabs(s.Get(f, c)) > floor) last = f;
  // Leaves up to 10 ms after the last audible frame, which the equally long fade then uses up. If
  // the sound is loud to its very end there is no such margin, and the fade falls on audible
  // frames.
  const size_t keep = std::min(s.Frames(), last + Frames(0.01));
  s.Samples().resize(keep * ch);
  const size_t fade = std::min(keep, Frames(0.01));
  for (size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    for (int c = 0; c < ch; ++c) s.Samples()[(keep - 1 - i) * ch + c] *= g;
  }
  // A one-shot must not start on a jump either.
  const size_t in = std::min(keep, Frames(0.001));
  for (size_t i = 0; i < in; ++i)
    for (int c = 0; c < ch; ++c)
      s.Samples()[i * ch + c] *= static_cast<float>(i) / static_cast<float>(in);
}
}  // namespace

double GatedLoudnessDb(const Signal& s) {
  std::vector<double> blocks;
  const int ch = s.Channels();
  for (size_t start = 0; start < s.Frames(); start += kBlockFrames) {
    const size_t end = std::min(s.Frames(), start + kBlockFrames);
    double sum = 0.0;
    for (size_t f = start; f < end; ++f)
      for (int c = 0; c < ch; ++c) sum += static_cast<double>(s.Get(f, c)) * s.Get(f, c);
    // Dividing by the real block length keeps a short last block from reading too quiet.
    blocks.push_back(sum / static_cast<double>((end - start) * ch));
  }
  if (blocks.empty()) return -200.0;
  const double loudest = *std::max_element(blocks.begin(), blocks.end());
  // Blocks of 0.04, 0.02 and 0.0001 give a gate of 0.0004, so the first two average 0.03, or about
  // -15.2 dB. The loudest block passes its own gate, so n is at least 1; pure silence reads -200
  // dB, like an empty signal.
  const double gate = loudest * 0.01;  // 20 dB
  double sum = 0.0;
  size_t n = 0;
  for (double b : blocks)
    if (b >= gate) {
      sum += b;
      ++n;
    }
  return 10.0 * std::log10(std::max(sum / static_cast<double>(n), 1e-20));
}

double PeakDb(const Signal& s) {
  float peak = 0.0f;
  for (float v : s.Samples()) peak = std::max(peak, std::fabs(v));
  return 20.0 * std::log10(std::max(peak, 1e-10f));
}

double RmsDb(const Signal& s) {
  double sum = 0.0;
  for (float v : s.Samples()) sum += static_cast<double>(v) * v;
  const double n = std::max<double>(1.0, static_cast<double>(s.Samples().size()));
  return 10.0 * std::log10(std::max(sum / n, 1e-20));
}

// Each channel loses its own mean, since their offsets can differ.
void RemoveDc(Signal& s) {
  const int ch = s.Channels();
  for (int c = 0; c < ch; ++c) {
    double mean = 0.0;
    for (size_t f = 0; f < s.Frames(); ++f) mean += s.Get(f, c);
    mean /= std::max<double>(1.0, static_cast<double>(s.Frames()));
    for (size_t f = 0; f < s.Frames(); ++f) s.Samples()[f * ch + c] -= static_cast<float>(mean);
  }
}

void ApplyGain(Signal& s, double gain, double ceilingDb) {
  const float ceiling = static_cast<float>(DbToGain(ceilingDb));
  // Bending begins at three quarters of the ceiling, about 2.5 dB below it, so peaks already under
  // the ceiling can change too.
  const float knee = ceiling * 0.75f;
  for (float& v : s.Samples()) v = Bend(static_cast<float>(v * gain), knee, ceiling);
}

double GainForTarget(const Signal& s, const MasterTarget& target) {
  // The bend lowers loud sounds a little, so converge on the gain that lands on target.
  double gain = DbToGain(target.loudnessDb - GatedLoudnessDb(s));
  for (int i = 0; i < 8; ++i) {
    // Each round bends a fresh copy of the input, so the bending never builds up. A trial 0.5 dB
    // too quiet raises the gain by about 1.06. After eight rounds the latest gain is returned even
    // if the target was not met.
    Signal trial = s;
    ApplyGain(trial, gain, target.ceilingDb);
    const double miss = target.loudnessDb - GatedLoudnessDb(trial);
    if (std::fabs(miss) < 0.05) break;
    gain *= DbToGain(miss);
  }
  return gain;
}

double Master(Signal& s, const MasterTarget& target) {
  // The offset goes first: left in, it could hold a silent tail above the trim floor and would
  // count as loudness.
  RemoveDc(s);
  if (target.trimTail) TrimTail(s);
  const double gain = GainForTarget(s, target);
  ApplyGain(s, gain, target.ceilingDb);
  return gain;
}

}  // namespace aerolune::synth
