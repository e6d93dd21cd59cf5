// Registers the service hub, the ad and configuration helpers and the Android bridge under their
// content names. Relies on engine::RegisterComponent.
#pragma once

namespace aerolune {

void RegisterServiceComponents();

}  // namespace aerolune
