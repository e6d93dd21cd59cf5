// Registers the screen and material effects under their content names.
// Relies on engine::RegisterComponent.
#pragma once

namespace aerolune {

void RegisterEffectComponents();

}  // namespace aerolune
