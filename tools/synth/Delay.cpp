// A feedback echo with a darkening filter in the loop.
// Relies on a circular buffer and Biquad; linear, so it can run over a loop twice.
#include "tools/synth/Delay.h"

#include "tools/synth/Constants.h"

namespace aerolune::synth {

Delay::Delay(double seconds, double feedback, double damping)
    : line_(Frames(seconds) > 0 ? Frames(seconds) : 1, 0.0f),
      feedback_(feedback),
      tone_(Biquad::Type::LowPass, damping) {}

float Delay::Process(float x) {
  const float echo = line_[at_];
  line_[at_] = tone_.Process(x + static_cast<float>(feedback_) * echo);
  at_ = (at_ + 1) % line_.size();
  return echo;
}

}  // namespace aerolune::synth
