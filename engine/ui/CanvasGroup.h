// CanvasGroup: fades a UI subtree and switches its taps off as one, for
// panels that fade in or sit behind a dialog. Relies on the content field lists.
#pragma once

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Behaviour {
 public:
  // Multiplies the alpha of every graphic in the subtree (groups nest by product).
  float alpha = 1.0f;
  // false: no graphic in the subtree catches taps, so they reach what lies below.
  bool blocksRaycasts = true;
  // false: no click handler in the subtree reacts, and buttons show as disabled.
  bool interactable = true;

  static void Describe(Fields<CanvasGroup>& f);
};

}  // namespace engine
