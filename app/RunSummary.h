// What the game adds to the executable's JSON summary at exit (score, gems,
// the current screen, the applied remote configuration). Relies on nlohmann-json.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace aerolune {

void AddRunSummary(nlohmann::json& summary);

}  // namespace aerolune
