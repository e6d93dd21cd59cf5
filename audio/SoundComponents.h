// Registers the audio manager under its content name.
// Relies on engine::RegisterComponent.
#pragma once

namespace aerolune {

void RegisterSoundComponents();

}  // namespace aerolune
