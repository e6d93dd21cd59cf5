// The designer fields of SpinBehaviour.
// Relies on Fields.
#include "game/SpinBehaviour.h"

#include "engine/content/Fields.h"

namespace aerolune {

void SpinBehaviour::Describe(engine::Fields<SpinBehaviour>& f) {
  f.value("direction", &SpinBehaviour::direction);
}

}  // namespace aerolune
