// Registers the component types of the run (manager, stage, helicopter, rings, gems) under their
// content names. Relies on engine::RegisterComponent.
#pragma once

namespace aerolune {

void RegisterGameComponents();

}  // namespace aerolune
