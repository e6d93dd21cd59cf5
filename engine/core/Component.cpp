// Component and Behaviour: owner access, enabling and the routine helpers.
// Relies on Scene for activation and on its routine scheduler.
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

// The owner is set only after construction, so this and the other helpers that go through owner_
// must not be called from a component's constructor.
Transform& Component::transform() const {
  return owner_->transform();
}
Scene& Component::scene() const {
  return owner_->scene();
}
const std::string& Component::name() const {
  return owner_->name();
}
const std::string& Component::tag() const {
  return owner_->tag();
}
bool Component::CompareTag(const std::string& tag) const {
  return owner_->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
  return owner_->activeInHierarchy() && enabled();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return StartRoutine(std::string{}, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string name, Routine routine) {
  // Only the object's activity counts here, not enabled(), so a disabled behaviour on an active
  // object can still start routines.
  if (!owner_->activeInHierarchy()) {
    Log::Errorf("Routine '{}' not started: '{}' is inactive", name, owner_->name());
    return {};
  }
  return scene().routines().Start(*this, std::move(name), std::move(routine));
}

void Component::StopRoutine(const std::string& name) {
  scene().routines().StopByName(id(), name);
}
void Component::StopRoutine(RoutineHandle handle) {
  scene().routines().Stop(handle);
}
void Component::StopAllRoutines() {
  scene().routines().StopAllOf(id());
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  // Stored before the scene is told, so that callbacks run from there already see the new state.
  enabled_ = value;
  GameObject& go = gameObject();
  // Outside the live world, or under an inactive object, only the flag changes and no activation
  // is run from here.
  if (!go.spawned_ || !go.activeInHierarchy()) return;
  if (value)
    scene().ActivateComponent(*this);
  else
    scene().DeactivateComponent(*this);
}

}  // namespace engine
