// Registers the service component types so content files can name them.
// Relies on engine::RegisterComponent.
#include "services/ServiceComponents.h"

#include "engine/content/Fields.h"
#include "services/AdEventManager.h"
#include "services/AdHelper.h"
#include "services/ParseHelper.h"
#include "services/ThirdPartyHelper.h"

namespace aerolune {

void RegisterServiceComponents() {
  engine::RegisterComponent<AdHelper>();
  engine::RegisterComponent<AdEventManager>();
  engine::RegisterComponent<ParseHelper>();
  engine::RegisterComponent<ThirdPartyHelper>();
}

}  // namespace aerolune
