// The game-over screen's revive offer as a timed routine: the ring of the
// revive group runs down while the screen shows, then the group fades and the
// music returns; without an offer the group is hidden at once.
// Relies on the UI toolkit's fill images and opacity groups and on UISound.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace aerolune {

// Started on the screen manager, which owns one (a member routine, as InGameMessages').
class ReviveCountdown {
 public:
  // `fill` is the countdown ring inside the revive group; `offer` whether a
  // revive may be offered now; the countdown stops once `screenShown` is false.
  engine::Routine Run(engine::Ref<engine::Image> fill, bool offer,
                      std::function<bool()> screenShown);
};

}  // namespace aerolune
