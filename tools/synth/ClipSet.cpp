// Every clip the game plays, rendered and mastered, under the file name the scene uses.
// Relies on the sound recipes and Mastering; the rotor clips share one gain so they join.
#include "tools/synth/ClipSet.h"

#include <utility>

#include "tools/synth/Explosion.h"
#include "tools/synth/Mastering.h"
#include "tools/synth/Music.h"
#include "tools/synth/RingSounds.h"
#include "tools/synth/Rotor.h"
#include "tools/synth/UiSounds.h"

namespace aerolune::synth {

std::vector<Clip> ClipSet::RenderAll() {
  std::vector<Clip> clips;

  // One gain for the three rotor clips: the rise and fall must meet the steady loop at its level.
  Clip steady{"copterLoop", Rotor::Steady(24), true};
  Clip rising{"copterUp", Rotor::Rising(), true};
  Clip falling{"copterDown", Rotor::Falling(), true};
  const MasterTarget rotorTarget{kEffectsDb, kMixCeilingDb, false};
  RemoveDc(steady.signal);
  const double rotorGain = GainForTarget(steady.signal, rotorTarget);
  for (Clip* c : {&steady, &rising, &falling}) {
    if (c != &steady) RemoveDc(c->signal);
    ApplyGain(c->signal, rotorGain, kMixCeilingDb);
    clips.push_back(std::move(*c));
  }

  const MasterTarget effect{kEffectsDb, kCeilingDb, true};
  auto add = [&](const char* name, Signal s) {
    Master(s, effect);
    clips.push_back({name, std::move(s), false});
  };
  {
    Signal start = UiSounds::Start();
    Master(start, {kStartDb, kMixCeilingDb - 4.0, true});
    clips.push_back({"start", std::move(start), false});
  }
  add("reviveTick", UiSounds::ReviveTick());
  const MasterTarget crash{kCrashDb, kMixCeilingDb + 3.0, true};
  for (auto [name, s] :
       {std::pair{"death1", Explosion::First()}, std::pair{"death2", Explosion::Second()}}) {
    Master(s, crash);
    clips.push_back({name, std::move(s), false});
  }
  add("unlock1", UiSounds::Unlock(1));
  add("unlock2", UiSounds::Unlock(2));
  add("ringOuter", RingSounds::Outer());
  add("ringInner", RingSounds::Inner(1));
  add("ringInner2", RingSounds::Inner(2));
  add("ringInner3", RingSounds::Inner(3));
  add("button", UiSounds::Button());
  add("lackingFunds1", UiSounds::LackingFunds(1));
  add("lackingFunds2", UiSounds::LackingFunds(2));

  Clip music{"music", Music::Render(), true};
  Master(music.signal, {kMusicDb, kMixCeilingDb, false});
  clips.push_back(std::move(music));
  return clips;
}

}  // namespace aerolune::synth
