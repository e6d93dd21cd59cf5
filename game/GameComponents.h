// Registers the component types of the run (manager, stage, helicopter with its bodies and
// trails, rings, gems, the preview stage) and the catalog records. Relies on
// engine::RegisterComponent.
#pragma once

namespace aerolune {

void RegisterGameComponents();

}  // namespace aerolune
