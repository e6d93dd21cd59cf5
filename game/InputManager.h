// InputManager: turns a held screen (or, on the development host, the mouse
// and Space) into the tap event, and the back key into the screen manager's back action.
// Relies on the engine's input queries.
#pragma once

#include <functional>
#include <vector>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace aerolune {

using OnClickAction = std::function<void()>;

class InputManager : public engine::Behaviour {
 public:
  // The tap event: subscribers are keyed by the component that listens, so a
  // destroyed subscriber drops out by itself.
  static void AddOnClick(engine::Component& owner, OnClickAction action);
  static void RemoveOnClick(const engine::Component& owner);
  static bool HasSubscribers();
  static void RaiseOnClick();

  void Update() override;
  static void Describe(engine::Fields<InputManager>&) {}

 private:
  static void BackButtonPressed();
  struct Subscriber {
    engine::Ref<engine::Component> owner;
    OnClickAction action;
  };
  static inline std::vector<Subscriber> onClick;
};

}  // namespace aerolune
