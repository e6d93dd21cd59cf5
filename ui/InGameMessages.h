// The run's on-screen messages as timed routines the screen manager starts:
// the praise word and points of a centre pass, shown, held, faded and risen,
// and the gem pop-up that flies up and credits its gems once it has faded.
// Relies on the UI toolkit's opacity groups, rich labels and rectangles.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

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
};

}  // namespace aerolune
