// A label's key, looked up as it wakes and again whenever the language changes.
// Relies on Localization's signal and the Text on the same object.
#include "engine/ui/LocalizedText.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"

namespace engine {

void LocalizedText::Describe(Fields<LocalizedText>& f) {
  f.value("key", &LocalizedText::key);
}

void LocalizedText::Awake() {
  changed_ = Localization::Instance().languageChanged.Connect([this] { Apply(); });
  Apply();
}

void LocalizedText::OnDestroy() {
  changed_.Disconnect();
}

void LocalizedText::Apply() {
  const Localization& texts = Localization::Instance();
  // Before any table is loaded (a template on its own in a test) the label keeps its text.
  if (key.empty() || !texts.Has(texts.language())) return;
  if (Text* label = GetComponent<Text>()) label->text = texts.Get(key);
}

}  // namespace engine
