// Finding a component of a screen's part by its path below the screen's root, as the screens
// wire their buttons and labels. Relies on the engine's scene objects.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace aerolune {

// The T on the object at path below root; null when either is missing.
template <typename T>
T* ChildComponent(engine::GameObject& root, const char* path) {
  engine::Transform* t = root.transform().Find(path);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace aerolune
