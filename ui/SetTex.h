// SetTex: gives an item-kind tab's label its fixed caption, from the name of
// the label's parent, in the language of the moment. Relies on Text on the same object
// and Localization.
#pragma once

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace aerolune {

class SetTex : public engine::Behaviour {
 public:
  static constexpr const char* kBodyCaption = "飞机";
  static constexpr const char* kTrailCaption = "拖尾";

  void Start() override;

  static void Describe(engine::Fields<SetTex>&) {}

 private:
  engine::ScopedConnection languageChanged_;  // relabels the tab when the language changes
};

}  // namespace aerolune
