// TrailBehaviour: the base of every trail, with its death, pause and play hooks.
// Relies on nothing but the component base.
#pragma once

#include "engine/core/Component.h"

namespace aerolune {

class TrailBehaviour : public engine::Behaviour {
 public:
  virtual void OnDeath() {}
  virtual void OnPause() {}
  virtual void OnPlay() {}
};

}  // namespace aerolune
