// UIEvent: what a button's click or an input field's end of editing calls.
// Listeners from the screen template (persistent calls) are kept apart from
// those added by code, so RemoveAllListeners() clears only the code's and a
// clone of a template gets the template's listeners but none of the code's.
// Relies on PersistentCall; ValueIO's readers find the overloads below by
// argument-dependent lookup where a field list is instantiated.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Signal.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/PersistentCall.h"

namespace engine {

template <typename... Args>
class UIEvent {
 public:
  using Listener = typename Signal<Args...>::Listener;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) { return listeners_.Subscribe(std::move(listener)); }
  void RemoveListener(int id) { listeners_.Unsubscribe(id); }
  // Only listeners added by code; the template's stay.
  void RemoveAllListeners() { listeners_.Clear(); }
  size_t listenerCount() const { return listeners_.listenerCount(); }

  // The template's calls first, then code listeners in the order added. A
  // listener may add or remove listeners while this runs.
  void Invoke(Args... args) const {
    std::string value;
    if constexpr (sizeof...(Args) == 1 && (std::is_convertible_v<Args, std::string> && ...))
      value = std::string(args...);
    for (const PersistentCall& call : std::vector<PersistentCall>(persistentCalls))
      call.Invoke(value);
    listeners_.Emit(args...);
  }

  std::vector<PersistentCall> persistentCalls;

 private:
  Signal<Args...> listeners_;
};

// Content writes an event as the array of its persistent calls:
//   "onClick": [{"target": "Menu/Game", "method": "Play", "argument": ""}]
template <typename... Args>
void ReadValue(const nlohmann::json& j, UIEvent<Args...>& out, LoadContext& ctx) {
  // Read in place: references inside are resolved later through these addresses.
  ReadValue(j, out.persistentCalls, ctx);
}
template <typename... Args>
auto WriteValue(const UIEvent<Args...>& e) {  // deduced: the JSON type is complete only there
  return WriteValue(e.persistentCalls);
}
template <typename... Args>
void CloneValue(const UIEvent<Args...>& from, UIEvent<Args...>& to, const CloneMap& map) {
  CloneValue(from.persistentCalls, to.persistentCalls, map);
}

}  // namespace engine
