// GameObject: a named, tagged node of the scene that owns its components and
// always carries a Transform. Relies on Component, Transform and Scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
struct TypeInfo;

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // name, tag, layer and active: the fields content gives every object.
  static void Describe(Fields<GameObject>& f);

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }
  // Flagged by Destroy; the object keeps working until the end of the frame.
  bool isDestroying() const { return destroyQueued_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);
  // Adds a component of a registered type (used by content loading and cloning).
  Component& AddComponent(const TypeInfo& type);

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The hierarchy seen from the object, for code that needs no Transform.
  int childCount() const;
  GameObject& child(int index) const;
  GameObject* parentObject() const;

  // Calls the method registered under that name on every component that has one.
  // Returns false, and logs an error, when no component takes it.
  bool SendMessage(const std::string& method, const std::string& argument);

 private:
  friend class Scene;
  friend class Transform;
  friend class Behaviour;
  GameObject(Scene& scene, std::string name);
  // Templates never enter the world, so their own active flags decide.
  bool IsActiveForQueries() const { return spawned_ ? activeInHierarchy_ : activeSelf_; }
  Component& Attach(std::unique_ptr<Component> component, const TypeInfo* type, uint32_t callbacks);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when the object enters the world
  bool spawned_ = false;            // part of the live world; callbacks run
  bool destroyQueued_ = false;
  size_t sceneIndex_ = 0;
  Transform* transform_ = nullptr;  // owned in components_, always first
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
  const TypeInfo& type = TypeRegistry::Ensure<T>();
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  Attach(std::move(component), &type, type.callbacks);
  return ref;
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !IsActiveForQueries()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0; i < childCount(); ++i)
    if (T* t = child(i).GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !IsActiveForQueries()) return out;
  for (auto* c : GetComponents<T>()) out.push_back(c);
  for (int i = 0; i < childCount(); ++i)
    for (auto* c : child(i).GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = go->parentObject())
    if (T* c = go->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine
