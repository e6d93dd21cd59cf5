// Registers the screen manager and the screen controllers under their content names.
// Relies on engine::RegisterComponent.
#pragma once

namespace aerolune {

void RegisterScreenComponents();

}  // namespace aerolune
