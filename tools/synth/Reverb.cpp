// A small stereo room: parallel damped combs into series all-passes per side.
// Relies on the classic Schroeder/Moorer layout with fixed tunings, so it is deterministic.
#include "tools/synth/Reverb.h"

namespace aerolune::synth {

namespace {
constexpr size_t kCombTunings[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr size_t kAllPassTunings[4] = {556, 441, 341, 225};
constexpr size_t kStereoSpread = 23;
}  // namespace

Reverb::Reverb(double size, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * size)), damp_(static_cast<float>(damping)) {
  for (size_t side = 0; side < 2; ++side) {
    for (size_t i = 0; i < 8; ++i)
      combs_[side][i].line.assign(kCombTunings[i] + side * kStereoSpread, 0.0f);
    for (size_t i = 0; i < 4; ++i)
      allPasses_[side][i].line.assign(kAllPassTunings[i] + side * kStereoSpread, 0.0f);
  }
}

float Reverb::Run(Comb& c, float x, float feedback, float damp) {
  const float out = c.line[c.at];
  c.store = out * (1.0f - damp) + c.store * damp;
  c.line[c.at] = x + c.store * feedback;
  c.at = (c.at + 1) % c.line.size();
  return out;
}

float Reverb::Run(AllPass& a, float x) {
  const float delayed = a.line[a.at];
  const float out = delayed - x;
  a.line[a.at] = x + delayed * 0.5f;
  a.at = (a.at + 1) % a.line.size();
  return out;
}

Reverb::Frame Reverb::Process(float x) {
  float out[2] = {0.0f, 0.0f};
  const float input = x * 0.03f;  // the combs sum eight paths at high feedback
  for (size_t side = 0; side < 2; ++side) {
    float sum = 0.0f;
    for (Comb& c : combs_[side]) sum += Run(c, input, feedback_, damp_);
    for (AllPass& a : allPasses_[side]) sum = Run(a, sum);
    out[side] = sum;
  }
  return {out[0], out[1]};
}

}  // namespace aerolune::synth
