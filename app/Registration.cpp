// Registers every component type and asset loader the content may name.
// Relies on each engine module's and the game's registration function.
#include "app/Registration.h"

#include "engine/audio/Audio.h"
#include "engine/content/Prefab.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/GameComponents.h"
#include "services/ServiceComponents.h"

namespace aerolune {

void RegisterEverything() {
  engine::RegisterContentLoaders();
  engine::RegisterPhysicsComponents();
  engine::RegisterPhysicsLoaders();
  engine::RegisterRenderComponents();
  engine::RegisterRenderLoaders();
  engine::RegisterAudioComponents();
  engine::RegisterAudioLoaders();
  engine::RegisterUIComponents();
  engine::RegisterUILoaders();
  RegisterGameComponents();
  RegisterServiceComponents();
}

}  // namespace aerolune
