// PhysicMaterial: how bouncy and how grippy a collider's surface is, loaded
// from "<path>.physics.json". Relies on ValueIO for its JSON form.
#pragma once

#include <memory>

#include "engine/content/FieldsFwd.h"
#include "engine/content/Resources.h"

namespace engine {

// Two touching surfaces combine by the average of each value, so a 0.8 ball on
// a 0.8 floor keeps 0.8 of its speed and climbs back to 0.64 of its drop height.
class PhysicMaterial {
 public:
  float bounciness = 0.0f;  // 0 stops dead, 1 keeps all the speed
  float friction = 0.6f;

  static void Describe(Fields<PhysicMaterial>& f);

  // The loader registered for ".physics.json"; out-of-range values are content errors.
  static std::shared_ptr<PhysicMaterial> Load(const LoadRequest& request);
};

}  // namespace engine
