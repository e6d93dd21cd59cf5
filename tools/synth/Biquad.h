// Second-order low-, high- and band-pass filters.
// Relies on the RBJ cookbook coefficients in transposed direct form II.
#pragma once

namespace aerolune::synth {

class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass };

  Biquad(Type type, double frequency, double q = 0.7071) : type_(type) { Tune(frequency, q); }

  // Retunes without clearing the state, so sweeps stay smooth.
  void Tune(double frequency, double q);
  void Tune(double frequency) { Tune(frequency, q_); }
  float Process(float x);

 private:
  Type type_;
  double q_ = 0.7071;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

}  // namespace aerolune::synth
