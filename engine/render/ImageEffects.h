// Finds a camera's image effects: the components on its object that override
// OnRenderImage, in component order. Relies on Component's virtual callback.
#pragma once

#include <vector>

namespace engine {

class Component;
class GameObject;

// Active and enabled components of `object` whose class overrides OnRenderImage.
std::vector<Component*> FindImageEffects(const GameObject& object);
// Whether the component's class overrides OnRenderImage.
bool OverridesRenderImage(Component& component);

}  // namespace engine
