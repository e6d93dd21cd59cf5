// A small stereo room: parallel damped combs into series all-passes per side.
// Relies on the classic Schroeder/Moorer layout with fixed tunings, so it is deterministic.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace aerolune::synth {

class Reverb {
 public:
  // `size` 0..1 sets the decay, `damping` 0..1 how fast highs die away.
  Reverb(double size, double damping);

  struct Frame {
    float left;
    float right;
  };
  // Returns only the wet signal.
  Frame Process(float x);
  float ProcessMono(float x) {
    const Frame f = Process(x);
    return 0.5f * (f.left + f.right);
  }

 private:
  struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> line;
    size_t at = 0;
  };
  static float Run(Comb& c, float x, float feedback, float damp);
  static float Run(AllPass& a, float x);

  std::array<std::array<Comb, 8>, 2> combs_;
  std::array<std::array<AllPass, 4>, 2> allPasses_;
  float feedback_;
  float damp_;
};

}  // namespace aerolune::synth
