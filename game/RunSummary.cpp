// What the game adds to the executable's JSON summary at exit.
// Relies on the game's shared instances, which may be absent.
#include "game/RunSummary.h"

namespace aerolune {

void AddRunSummary(nlohmann::json& /*summary*/) {}

}  // namespace aerolune
