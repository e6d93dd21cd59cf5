// SetTex: gives an item-kind tab's label its fixed caption, from the name of
// the label's parent. Relies on Text on the same object.
#pragma once

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"

namespace aerolune {

class SetTex : public engine::Behaviour {
 public:
  static constexpr const char* kBodyCaption = "飞机";
  static constexpr const char* kTrailCaption = "拖尾";

  void Start() override;

  static void Describe(engine::Fields<SetTex>&) {}
};

}  // namespace aerolune
