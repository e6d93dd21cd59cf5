// Registers every component type and asset loader the content may name.
// Relies on each engine module's and the game's registration function.
#pragma once

namespace aerolune {

void RegisterEverything();

}  // namespace aerolune
