// OnTrigger: relays trigger contacts to its listeners.
// Relies on the physics callbacks and ITriggerListener.
#include "game/OnTrigger.h"

#include "engine/core/GameObject.h"

namespace aerolune {

void OnTrigger::AddListener(engine::Component& listener) {
  if (dynamic_cast<ITriggerListener*>(&listener)) listeners_.emplace_back(listener);
}

void OnTrigger::OnTriggerEnter(engine::Collider& other) {
  const auto listeners = listeners_;  // a listener may add another while we call
  for (const auto& ref : listeners)
    if (auto* listener = dynamic_cast<ITriggerListener*>(ref.Get()))
      listener->OnTrigger(gameObject(), other);
}

}  // namespace aerolune
