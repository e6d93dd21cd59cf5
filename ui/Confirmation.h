// Confirmation: the yes/no dialog raised before a purchase; the confirm button
// runs the one action last given to it, then the dialog closes.
// Relies on View and the buttons "Panel/Confirm" and "Panel/Cancel" of its template.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "ui/View.h"

namespace aerolune {

class Confirmation : public View {
 public:
  using Action = std::function<void()>;

  // Replaces the confirm button's action; the dialog hides after it runs.
  void SetConfirm(Action call);
  // Replaces the cancel button's action (by default: the button sound and hiding).
  void SetCancel(Action call);

  void Awake() override { SetUp(); }

  static void Describe(engine::Fields<Confirmation>&) {}

 private:
  void SetUp();

  bool awoken = false;
  engine::Ref<engine::Button> confirm;
  engine::Ref<engine::Button> cancel;
};

}  // namespace aerolune
