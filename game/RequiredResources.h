// The assets the game cannot run without, checked at start-up so a missing
// one stops the game with its path instead of failing later mid-run.
// Relies on Resources and the asset types the game manager loads.
#pragma once

#include <string>
#include <vector>

namespace aerolune {

// The resource paths among the required ones that cannot be loaded.
std::vector<std::string> MissingRequiredResources();

}  // namespace aerolune
