// The designer fields of CanvasGroup.
// Relies on Fields.
#include "engine/ui/CanvasGroup.h"

#include "engine/content/Fields.h"

namespace engine {

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
  f.value("alpha", &CanvasGroup::alpha)
      .value("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .value("interactable", &CanvasGroup::interactable);
}

}  // namespace engine
