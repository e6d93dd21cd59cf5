// Registers every component type and asset loader the content may name: the
// one list of registration calls, used by the game, its tests, benchmarks and tools.
// Relies on each engine module's and each game folder's registration function.
#include "app/Registration.h"

#include "audio/SoundComponents.h"
#include "effects/EffectComponents.h"
#include "engine/audio/Audio.h"
#include "engine/content/Prefab.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/GameComponents.h"
#include "services/ServiceComponents.h"
#include "ui/ScreenComponents.h"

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
  RegisterScreenComponents();
  RegisterServiceComponents();
  RegisterSoundComponents();
  RegisterEffectComponents();
}

}  // namespace aerolune
