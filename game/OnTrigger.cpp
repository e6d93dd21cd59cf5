// OnTrigger: relays trigger contacts to its listeners.
// Relies on the physics callbacks and ITriggerListener.
#include "game/OnTrigger.h"

#include "engine/core/GameObject.h"

namespace aerolune {

void OnTrigger::AddListener(engine::Component& listener) {
  if (dynamic_cast<ITriggerListener*>(&listener)) listeners_.emplace_back(listener);
}

void OnTrigger::OnTriggerEnter(engine::Collider& other) {
  // A listener may add another while we call: it hears from the next contact on,
  // and the handle is copied out because the list may move as it grows.
  for (size_t i = 0, n = listeners_.size(); i < n; ++i) {
    const engine::Ref<engine::Component> ref = listeners_[i];
    if (auto* listener = dynamic_cast<ITriggerListener*>(ref.Get()))
      listener->OnTrigger(gameObject(), other);
  }
}

}  // namespace aerolune
