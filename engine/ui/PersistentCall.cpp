// Sending a template listener's message.
// Relies on GameObject::SendMessage, which logs a message nobody takes.
#include "engine/ui/PersistentCall.h"

#include "engine/content/Fields.h"

#include "engine/platform/Log.h"

namespace engine {

void PersistentCall::Invoke(const std::string& value) const {
  GameObject* go = target.Get();
  if (!go) {
    Log::Errorf("UI event: the target of '{}' is missing", method);
    return;
  }
  go->SendMessage(method, useValue ? value : argument);
}

void PersistentCall::Describe(Fields<PersistentCall>& f) {
  f.ref("target", &PersistentCall::target)
      .value("method", &PersistentCall::method)
      .value("argument", &PersistentCall::argument)
      .value("useValue", &PersistentCall::useValue);
}

}  // namespace engine
