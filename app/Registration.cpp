// Registers every component type and asset loader the content may name.
// Relies on each engine module's and the game's registration function.
#include "app/Registration.h"

#include "engine/content/Prefab.h"
#include "game/GameComponents.h"

namespace aerolune {

void RegisterEverything() {
  engine::RegisterContentLoaders();
  RegisterGameComponents();
}

}  // namespace aerolune
