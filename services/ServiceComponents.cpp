// Registers the service component types so content files can name them.
// Relies on engine::RegisterComponent.
#include "services/ServiceComponents.h"

#include "engine/content/Fields.h"
#include "services/ParseHelper.h"
#include "services/ThirdPartyHelper.h"

namespace aerolune {

void RegisterServiceComponents() {
  engine::RegisterComponent<ParseHelper>();
  engine::RegisterComponent<ThirdPartyHelper>();
}

}  // namespace aerolune
