// LocalizedText: keeps the Text beside it showing one string-table key in the language of
// the moment, relabelling at once when the language changes. Relies on Localization.
#pragma once

#include <string>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

class LocalizedText : public Component {
 public:
  std::string key;

  static void Describe(Fields<LocalizedText>& f);

  void Awake() override;
  void OnDestroy() override;
  // Writes the key's text into the Text beside it.
  void Apply();

 private:
  ScopedConnection changed_;
};

}  // namespace engine
