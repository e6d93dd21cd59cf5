// View: the base of every screen controller; a screen is shown and hidden by
// switching its own object on and off. Relies on the engine's game objects.
#pragma once

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace aerolune {

class View : public engine::Behaviour {
 public:
  // A hidden screen is not drawn, takes no taps and gets no per-frame calls.
  void SetVisibility(bool visible) { gameObject().SetActive(visible); }
  // Shown, with every parent shown too.
  bool Visibility() const { return gameObject().activeInHierarchy(); }

  static void Describe(engine::Fields<View>&) {}
};

}  // namespace aerolune
