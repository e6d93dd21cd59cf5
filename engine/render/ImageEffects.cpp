// Which components of a camera's object are image effects: those whose type
// overrides OnRenderImage, as the type registry noted when it met the type.
// Relies on Component's callback bits.
#include "engine/render/ImageEffects.h"

#include "engine/core/GameObject.h"

namespace engine {

bool OverridesRenderImage(Component& component) {
  return component.Has(kHasRenderImage);
}

std::vector<Component*> FindImageEffects(const GameObject& object) {
  std::vector<Component*> out;
  for (const auto& c : object.components())
    if (c->isActiveAndEnabled() && OverridesRenderImage(*c)) out.push_back(c.get());
  return out;
}

}  // namespace engine
