// Button: a click handler that tints its target graphic while pressed or
// disabled and calls onClick on a press and release over it.
// Relies on Graphic, UIEvent and the event system's pointer callbacks.
#pragma once

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Behaviour, public IPointerClickHandler {
 public:
  bool interactable = true;
  // The graphic tinted; when unset, the first graphic on the button's object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  UIEvent<> onClick;

  static void Describe(Fields<Button>& f);

  void OnPointerClick() override;
  void OnPointerPress(bool pressed) override { pressed_ = pressed; }

  // Its own flag, enabled, and every canvas group above allowing interaction.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }
  Graphic* target() const;
  // Sets the target's tint from the state; the canvas calls it before drawing.
  void ApplyTint();

 private:
  bool pressed_ = false;
};

}  // namespace engine
