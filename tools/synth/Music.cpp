// The background music: renders the score into a stereo loop that joins without a seam.
// Relies on Score, Voices, Reverb and Delay; tails and effects wrap around the loop's end.
#include "tools/synth/Music.h"

#include <vector>

#include "tools/synth/Constants.h"
#include "tools/synth/Delay.h"
#include "tools/synth/Reverb.h"
#include "tools/synth/Score.h"
#include "tools/synth/Voices.h"

namespace aerolune::synth {

namespace {
struct Mix {
  float gain;
  float pan;
  float reverb;  // send level
  float echo;    // send level
};

Mix MixFor(Score::Part part) {
  switch (part) {
    case Score::Part::Lead:
      return {0.30f, -0.15f, 0.35f, 0.30f};
    case Score::Part::Arp:
      return {0.20f, 0.35f, 0.30f, 0.35f};
    case Score::Part::Pad:
      return {0.13f, 0.0f, 0.55f, 0.0f};
    case Score::Part::Bass:
      return {0.34f, 0.0f, 0.0f, 0.0f};
    case Score::Part::Kick:
      return {0.62f, 0.0f, 0.05f, 0.0f};
    case Score::Part::Snare:
      return {0.26f, 0.05f, 0.35f, 0.0f};
    case Score::Part::Hat:
    case Score::Part::OpenHat:
      return {0.07f, 0.25f, 0.12f, 0.0f};
  }
  return {0.0f, 0.0f, 0.0f, 0.0f};
}
}  // namespace

Signal Music::Render() {
  const double beatSeconds = 60.0 / Score::kTempo;
  const size_t frames = Frames(Score::kBars * Score::kBeatsPerBar * beatSeconds);
  Signal dry(2, frames);
  Signal reverbSend(1, frames);
  Signal echoSend(1, frames);

  unsigned long long seed = 0xD00D;
  for (const Score::Note& note : Score::Notes()) {
    const size_t at = Frames(note.beat * beatSeconds);
    const double held = note.length * beatSeconds;
    const double hz = NoteHz(note.midi);
    const Mix mix = MixFor(note.part);
    const float g = mix.gain * static_cast<float>(note.velocity);
    auto send = [&](const std::vector<float>& v, float pan) {
      // Wrapping puts each tail that rings past the end onto the loop's start.
      dry.MixMono(v, at, g, pan, true);
      if (mix.reverb > 0) reverbSend.MixMono(v, at, g * mix.reverb, 0.0f, true);
      if (mix.echo > 0) echoSend.MixMono(v, at, g * mix.echo, 0.0f, true);
    };
    switch (note.part) {
      case Score::Part::Lead:
        send(Voices::Lead(hz, held), mix.pan);
        break;
      case Score::Part::Arp:
        send(Voices::Arp(hz, held), mix.pan);
        break;
      case Score::Part::Pad:
        send(Voices::Pad(hz, held, 0), -0.6f);
        send(Voices::Pad(hz, held, 1), 0.6f);
        break;
      case Score::Part::Bass:
        send(Voices::Bass(hz, held), mix.pan);
        break;
      case Score::Part::Kick:
        send(Voices::Kick(), mix.pan);
        break;
      case Score::Part::Snare:
        send(Voices::Snare(++seed), mix.pan);
        break;
      case Score::Part::Hat:
      case Score::Part::OpenHat:
        send(Voices::Hat(note.part == Score::Part::OpenHat, ++seed), mix.pan);
        break;
    }
  }

  // The room and echoes are linear, so running them over the loop twice and keeping the
  // second pass gives exactly what they would hold in the middle of endless repeats.
  Reverb room(0.75, 0.45);
  Delay echoLeft(0.75 * beatSeconds, 0.35, 3000.0);
  Delay echoRight(1.5 * beatSeconds, 0.3, 2500.0);
  Signal out = dry;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t f = 0; f < frames; ++f) {
      const Reverb::Frame wet = room.Process(reverbSend.Get(f, 0));
      const float e = echoSend.Get(f, 0);
      const float l = echoLeft.Process(e);
      const float r = echoRight.Process(e);
      if (pass == 1) {
        out.Add(f, 0, 0.9f * wet.left + 0.8f * l + 0.25f * r);
        out.Add(f, 1, 0.9f * wet.right + 0.25f * l + 0.8f * r);
      }
    }
  }
  return out;
}

}  // namespace aerolune::synth
