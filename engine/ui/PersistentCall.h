// PersistentCall: a listener written in a screen template: a message by name
// sent to an object of the template, with a fixed text or the event's value.
// Relies on GameObject::SendMessage and the content field lists.
#pragma once

#include <string>

#include "engine/content/FieldsFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

struct PersistentCall {
  Ref<GameObject> target;
  std::string method;
  std::string argument;
  // For events that carry a value (an input field's text): send it instead of `argument`.
  bool useValue = false;

  static void Describe(Fields<PersistentCall>& f);

  // Logs an error, and does nothing else, when the target is gone.
  void Invoke(const std::string& value) const;
};

}  // namespace engine
