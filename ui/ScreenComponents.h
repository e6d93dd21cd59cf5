// Registers the screen manager, the screen controllers and the ad reward router under their
// content names. Relies on engine::RegisterComponent.
#pragma once

namespace aerolune {

void RegisterScreenComponents();

}  // namespace aerolune
