// Confirmation: wiring the dialog's two buttons.
// Relies on the template's "Panel/Confirm" and "Panel/Cancel" and on the audio manager when
// present.
#include "ui/Confirmation.h"

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "ui/UISound.h"

namespace aerolune {

namespace {

engine::Button* ButtonAt(engine::Transform& root, const char* path) {
  engine::Transform* t = root.Find(path);
  return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void Confirmation::SetUp() {
  if (awoken) return;
  awoken = true;
  confirm = ButtonAt(transform(), "Panel/Confirm");
  cancel = ButtonAt(transform(), "Panel/Cancel");
  if (!confirm || !cancel)
    engine::Log::Error("Confirmation needs the buttons Panel/Confirm and Panel/Cancel");
  if (cancel)
    cancel->onClick.AddListener([this] {
      UISound::ButtonSound();
      SetVisibility(false);
    });
}

void Confirmation::SetConfirm(Action call) {
  SetUp();
  if (!confirm) return;
  confirm->onClick.RemoveAllListeners();
  confirm->onClick.AddListener([this, call = std::move(call)] {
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
