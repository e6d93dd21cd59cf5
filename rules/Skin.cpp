// The designer fields of Skin.
// Relies on Fields.
#include "rules/Skin.h"

#include "engine/content/Fields.h"

namespace aerolune {

void Skin::Describe(engine::Fields<Skin>& f) {
  f.value("ID", &Skin::ID)
      .value("price", &Skin::price)
      .value("displayName", &Skin::displayName)
      .asset("icon", &Skin::icon)
      .asset("skin", &Skin::skin);
}

}  // namespace aerolune
