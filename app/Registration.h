// Registers every component type and asset loader the content may name: the
// one list of registration calls, used by the game, its tests, benchmarks and tools.
// Relies on each engine module's and each game folder's registration function.
#pragma once

namespace aerolune {

void RegisterEverything();

}  // namespace aerolune
