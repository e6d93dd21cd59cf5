// SetTex: the caption set before the first frame and again whenever the language changes.
// Relies on Transform's parent and Text.
#include "ui/SetTex.h"

#include "engine/content/Fields.h"

#include "engine/core/Transform.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"

namespace aerolune {

void SetTex::Start() {
  const engine::Transform* parent = transform().parent();
  const bool body = parent && parent->gameObject().name() == "BODY";
  auto relabel = [this, body] {
    if (auto* label = GetComponent<engine::Text>())
      label->text = engine::Localization::Instance().Translate(body ? kBodyCaption : kTrailCaption);
  };
  relabel();
  languageChanged_ = engine::Localization::Instance().languageChanged.Connect(relabel);
}

}  // namespace aerolune
