// Registers the game's component types so content files can name them.
// Relies on engine::RegisterComponent.
#include "game/GameComponents.h"

#include "engine/content/Fields.h"

namespace aerolune {

void RegisterGameComponents() {}

}  // namespace aerolune
