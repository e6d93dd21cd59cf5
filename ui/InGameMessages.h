// The run's on-screen messages as timed routines the screen manager starts:
// the praise word and points of a centre pass, shown, held, faded and risen,
// the gem pop-up that flies up and credits its gems once it has faded, and the
// scale kicks that make a praise word pop in and the score pulse.
// Relies on the UI toolkit's opacity groups, rich labels and rectangles.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichText.h"

namespace aerolune {

// Started on the screen manager, which owns one; the routines are members
// (not static) because one compiler in use miscompiles static coroutines under
// the fuzzing sanitizers.
class InGameMessages {
 public:
  // Shows `word` and "+points" at full opacity for a quarter second, then fades.
  engine::Routine FadeRingMessage(engine::Ref<engine::CanvasGroup> message,
                                  engine::Ref<engine::RichText> words,
                                  engine::Ref<engine::RichText> numbers, int points,
                                  std::string word);
  // Lifts the message while it is visible and puts it back where it started.
  engine::Routine RiseRingMessage(engine::Ref<engine::CanvasGroup> message);
  // "+ 1" (or "+ 3" for the special gem) from `start`, rising and fading; once
  // faded, `credit` receives the gems. A pop-up gone before that credits nothing.
  engine::Routine GemPopup(engine::Ref<engine::CanvasGroup> popup, bool special, glm::vec2 start,
                           std::function<void(int gems)> credit);
  // Scales `target` from `from` back to 1 in `seconds`, easing out; an `overshoot`
  // above 0 swings past 1 first, as a word popping in does.
  engine::Routine ScaleKick(engine::Ref<engine::GameObject> target, float from, float seconds,
                            float overshoot);
  // The kick's scale `t` of the way through (0..1); 1 at and after the end.
  static float KickScale(float from, float overshoot, float t);
};

}  // namespace aerolune
