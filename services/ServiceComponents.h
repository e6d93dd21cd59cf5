// Registers the service component types so content files can name them.
// Relies on engine::RegisterComponent.
#pragma once

namespace aerolune {

void RegisterServiceComponents();

}  // namespace aerolune
