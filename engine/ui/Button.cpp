// Button clicks and tints.
// Relies on RectTransform's canvas-group state from the last layout.
#include "engine/ui/Button.h"

#include "engine/content/Fields.h"

#include "engine/ui/RectTransform.h"

namespace engine {

// Decides whether a button may react and tints its graphic to match. Clicks and tints share the
// IsInteractable test, which reads canvas-group state stored at layout, so ApplyTint must run
// after layout to show a group's change.
void Button::Describe(Fields<Button>& f) {
  f.value("interactable", &Button::interactable)
      .ref("targetGraphic", &Button::targetGraphic)
      .value("normalColor", &Button::normalColor)
      .value("pressedColor", &Button::pressedColor)
      .value("disabledColor", &Button::disabledColor)
      .value("onClick", &Button::onClick);
}

bool Button::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  const RectTransform* rt = GetComponent<RectTransform>();
  // Without a RectTransform there is no group state to consult, so the button's own flags decide.
  return !rt || rt->groupInteractable();
}

void Button::OnPointerClick() {
  if (IsInteractable()) onClick.Invoke();
}

Graphic* Button::target() const {
  // A reference that resolves to null falls back too.
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Button::ApplyTint() {
  Graphic* g = target();
  if (!g) return;
  if (!enabled())
    g->SetTint(Color::White());  // a switched-off button leaves its graphic alone
  else if (!IsInteractable())
    g->SetTint(disabledColor);
  else
    g->SetTint(pressed_ ? pressedColor : normalColor);
}

}  // namespace engine
