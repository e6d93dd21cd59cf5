// Registers the game's component types so content files can name them.
// Relies on engine::RegisterComponent.
#pragma once

namespace aerolune {

void RegisterGameComponents();

}  // namespace aerolune
