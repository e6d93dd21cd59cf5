// The designer fields of Trail.
// Relies on Fields.
#include "rules/Trail.h"

#include "engine/content/Fields.h"

namespace aerolune {

void Trail::Describe(engine::Fields<Trail>& f) {
  f.value("ID", &Trail::ID)
      .value("displayName", &Trail::displayName)
      .asset("icon", &Trail::icon)
      .value("price", &Trail::price)
      .asset("trail", &Trail::trail);
}

}  // namespace aerolune
