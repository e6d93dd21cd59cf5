// Confirmation: wiring the dialog's two buttons.
// Relies on the template's "Panel/Confirm" and "Panel/Cancel" and on the audio manager when
// present.
#include "ui/Confirmation.h"

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/Localization.h"
#include "ui/UISound.h"

namespace aerolune {

namespace {

engine::Button* ButtonAt(engine::Transform& root, const char* path) {
  engine::Transform* t = root.Find(path);
  return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}

template <typename T>
T* PartAt(engine::Transform& root, const char* path) {
  engine::Transform* t = root.Find(path);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

// Awake and the public setters all come through here, so the dialog can be filled before its Awake
// has run. The flag lets the body run once; a second pass would give the cancel button a second
// listener.
void Confirmation::SetUp() {
  if (awoken) return;
  awoken = true;
  confirm = ButtonAt(transform(), "Panel/Confirm");
  cancel = ButtonAt(transform(), "Panel/Cancel");
  itemIcon = PartAt<engine::Image>(transform(), "Panel/Item/Icon");
  itemName = PartAt<engine::Text>(transform(), "Panel/Name");
  itemPrice = PartAt<engine::Text>(transform(), "Panel/Price/Value");
  if (!confirm || !cancel)
    engine::Log::Error("Confirmation needs the buttons Panel/Confirm and Panel/Cancel");
  // This default lasts until SetCancel, which removes the button sound along with it.
  if (cancel)
    cancel->onClick.AddListener([this] {
      UISound::ButtonSound();
      SetVisibility(false);
    });
}

void Confirmation::SetConfirm(Action call) {
  SetUp();
  if (!confirm) return;
  // Listeners add up, so the old one must go first. Without this, confirming a second offer would
  // also run the purchase of the first.
  confirm->onClick.RemoveAllListeners();
  confirm->onClick.AddListener([this, call = std::move(call)] {
    // An empty action is allowed; the button then just closes the dialog.
    if (call) call();
    SetVisibility(false);
  });
}

void Confirmation::SetCancel(Action call) {
  SetUp();
  if (!cancel) return;
  cancel->onClick.RemoveAllListeners();
  cancel->onClick.AddListener([this, call = std::move(call)] {
    if (call) call();
    SetVisibility(false);
  });
}

}  // namespace aerolune

namespace aerolune {

// Each part is optional and is skipped when the template lacks it. The name goes through
// translation, the price is shown as a plain number.
void Confirmation::ShowItem(const std::string& name, std::shared_ptr<engine::Texture> icon,
                            int price) {
  SetUp();
  if (engine::Image* i = itemIcon.Get()) {
    // The icon is moved from here, so the test below has to look at the sprite.
    i->sprite = std::move(icon);
    // No icon: the card stays empty rather than showing a white square.
    i->color = i->sprite ? engine::Color::White() : engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
  }
  if (engine::Text* t = itemName.Get()) t->text = engine::Localization::Instance().Translate(name);
  if (engine::Text* t = itemPrice.Get()) t->text = std::to_string(price);
}

}  // namespace aerolune
