// ITriggerListener: hears the trigger contacts an OnTrigger relay reports.
// Relies on the physics module's Collider.
#pragma once

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace aerolune {

class ITriggerListener {
 public:
  virtual ~ITriggerListener() = default;
  // A contact of `collider` with `obj`, the object that carries the relay.
  virtual void OnTrigger(engine::GameObject& obj, engine::Collider& collider) = 0;
};

}  // namespace aerolune
