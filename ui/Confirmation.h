// Confirmation: the yes/no dialog raised before a purchase; the confirm button
// runs the one action last given to it, then the dialog closes.
// It shows the item on offer: icon, name and price in "Panel/Item/Icon", "Panel/Name" and
// "Panel/Price/Value" when the template has them.
// Relies on View and the buttons "Panel/Confirm" and "Panel/Cancel" of its template.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/View.h"

namespace aerolune {

class Confirmation : public View {
 public:
  using Action = std::function<void()>;

  // Replaces the confirm button's action; the dialog hides after it runs.
  void SetConfirm(Action call);
  // Replaces the cancel button's action (by default: the button sound and hiding).
  void SetCancel(Action call);
  // What the confirm button buys, shown until the next offer replaces it.
  void ShowItem(const std::string& name, std::shared_ptr<engine::Texture> icon, int price);

  void Awake() override { SetUp(); }

  static void Describe(engine::Fields<Confirmation>&) {}

 private:
  void SetUp();

  bool awoken = false;
  engine::Ref<engine::Button> confirm;
  engine::Ref<engine::Button> cancel;
  engine::Ref<engine::Image> itemIcon;
  engine::Ref<engine::Text> itemName;
  engine::Ref<engine::Text> itemPrice;
};

}  // namespace aerolune
