// Registers the skin, trail, preview and showroom components and the catalog records under their
// content names. Relies on engine::RegisterComponent and engine::RegisterRecordAsset.
#pragma once

namespace aerolune {

void RegisterCustomizationComponents();

}  // namespace aerolune
