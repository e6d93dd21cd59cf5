// GameObject: activation, component attachment and messages by name.
// Relies on Scene for activation and the type registry for messages.
#include "engine/core/GameObject.h"

#include <exception>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  // Wired by hand instead of through Attach, so the scene gets no OnComponentAttached for the
  // transform and its callbacks_ stays 0.
  auto t = std::make_unique<Transform>();
  t->owner_ = this;
  t->type_ = &TypeRegistry::Ensure<Transform>();
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->RefreshActive(*this);
}

// TypeRegistry::Ensure fills in create only for concrete, default-constructible types, so the type
// passed here must be one of them.
Component& GameObject::AddComponent(const TypeInfo& type) {
  return Attach(type.create(), &type, type.callbacks);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type,
                              uint32_t callbacks) {
  Component& c = *component;
  // Owner, type and callbacks are set before the scene hears of the component, since code run from
  // there may ask for them.
  c.owner_ = this;
  c.type_ = type;
  c.callbacks_ = callbacks;
  components_.push_back(std::move(component));
  scene_->OnComponentAttached(c);
  return c;
}

int GameObject::childCount() const {
  return transform_->childCount();
}
GameObject& GameObject::child(int index) const {
  return transform_->GetChild(index)->gameObject();
}
GameObject* GameObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? &p->gameObject() : nullptr;
}

bool GameObject::SendMessage(const std::string& method, const std::string& argument) {
  bool taken = false;
  // Walked by index because a receiver may add components and so reallocate the vector. One added
  // during the walk is reached too.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    const MessageInfo* m = c.type() ? c.type()->FindMessage(method) : nullptr;
    if (!m) continue;
    // Counted before the call, so a receiver that throws still counts as having taken the message,
    // and the remaining components still get it.
    taken = true;
    try {
      m->call(c, argument);
    } catch (const std::exception& e) {
      Log::Errorf("{} on '{}' failed: {}", method, name_, e.what());
    }
  }
  if (!taken) Log::Errorf("SendMessage {} has no receiver on '{}'", method, name_);
  return taken;
}

}  // namespace engine
