// The field lists of what every object carries: a game object's name, tag,
// layer and activity, a transform's pose and a behaviour's enabled flag. The
// content loader and the scene's cloning both go through these lists.
// Relies on Fields and the core object types.
#include "engine/content/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void GameObject::Describe(Fields<GameObject>& f) {
  f.property("name", &GameObject::name, &GameObject::SetName)
      .property("tag", &GameObject::tag, &GameObject::SetTag)
      .property("layer", &GameObject::layer, &GameObject::SetLayer)
      .property("active", &GameObject::activeSelf, &GameObject::SetActive);
}

void Transform::Describe(Fields<Transform>& f) {
  f.property("position", &Transform::localPosition, &Transform::SetLocalPosition)
      .property("rotation", &Transform::localRotation, &Transform::SetLocalRotation)
      .property("scale", &Transform::localScale, &Transform::SetLocalScale);
}

void Behaviour::Describe(Fields<Behaviour>& f) {
  f.property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}

void RegisterBuiltinFields() {
  static const bool listed = [] {
    Fields<GameObject> object(TypeRegistry::ObjectFields(), nullptr);
    GameObject::Describe(object);
    TypeInfo& transform = TypeRegistry::Ensure<Transform>();
    transform.fields.clear();
    Fields<Transform> pose(transform.fields, nullptr);
    Transform::Describe(pose);
    transform.described = true;
    Fields<Behaviour> behaviour(TypeRegistry::BehaviourFields(), nullptr);
    Behaviour::Describe(behaviour);
    return true;
  }();
  (void)listed;
}

}  // namespace engine
