// Registers the audio manager under its content name.
// Relies on engine::RegisterComponent.
#include "audio/SoundComponents.h"

#include "audio/AudioManager.h"
#include "engine/content/Fields.h"

namespace aerolune {

void RegisterSoundComponents() {
  engine::RegisterComponent<AudioManager>("AudioManager");
}

}  // namespace aerolune
