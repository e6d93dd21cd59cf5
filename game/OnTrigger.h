// OnTrigger: relays the trigger contacts of its object to its listeners, in
// the order they were added. Relies on the physics callbacks.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ITriggerListener.h"

namespace aerolune {

class OnTrigger : public engine::Behaviour {
 public:
  // Listeners are components; one that has been destroyed is skipped.
  void AddListener(engine::Component& listener);
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  std::vector<engine::Ref<engine::Component>> listeners_;
};

}  // namespace aerolune
