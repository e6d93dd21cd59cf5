// Fills a mono buffer by calling a per-sample function of time, and adds room sound.
// Relies on Reverb for the tail.
#include "tools/synth/Generate.h"

#include "tools/synth/Reverb.h"

namespace aerolune::synth {

std::vector<float> WithRoom(std::vector<float> dry, double size, double damping, double wet,
                            double tail) {
  Reverb room(size, damping);
  dry.resize(dry.size() + Frames(tail), 0.0f);
  for (float& v : dry) v += static_cast<float>(wet) * room.ProcessMono(v);
  return dry;
}

}  // namespace aerolune::synth
