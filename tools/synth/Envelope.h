// Attack-decay-sustain-release envelopes and a percussive strike shape.
// Relies on smooth curves so no stage boundary produces a click.
#pragma once

namespace aerolune::synth {

struct Adsr {
  double attack = 0.005;  // seconds to full level
  double decay = 0.1;     // seconds, time constant towards sustain
  double sustain = 0.7;   // level while held
  double release = 0.1;   // seconds from note-off to silence
};

class Envelope {
 public:
  explicit Envelope(Adsr adsr) : adsr_(adsr) {}

  // Level at `t` seconds after note-on for a note held `held` seconds; 0 once released.
  double Level(double t, double held) const;
  // How long a note held `held` seconds sounds, release included.
  double Length(double held) const { return held + adsr_.release; }

  // A strike: raised-sine attack, then exponential decay with time constant `decay`.
  static double Strike(double t, double attack, double decay);

 private:
  double HeldLevel(double t) const;

  Adsr adsr_;
};

}  // namespace aerolune::synth
