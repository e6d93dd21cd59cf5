// SetTex: the caption chosen once, before the first frame.
// Relies on Transform's parent and Text.
#include "ui/SetTex.h"

#include "engine/content/Fields.h"

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace aerolune {

void SetTex::Start() {
  const engine::Transform* parent = transform().parent();
  const bool body = parent && parent->gameObject().name() == "BODY";
  if (auto* label = GetComponent<engine::Text>()) label->text = body ? kBodyCaption : kTrailCaption;
}

}  // namespace aerolune
