// Component and Behaviour: the units of game code on a game object, with every
// engine callback and the routine helpers. Relies on Routine and the type
// registry; GameObject.h, which includes this header, holds the templates that need both.
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
class RenderTexture;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;
  const TypeInfo* type() const { return type_; }

  // Defined in GameObject.h, which includes this header.
  template <typename T>
  T* GetComponent() const;

  // True while the component takes part in the frame: its object is active in
  // the hierarchy and, for a behaviour, it is enabled.
  bool isActiveAndEnabled() const;
  virtual bool enabled() const { return true; }

  // Callbacks; override what you need.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnRenderImage(RenderTexture& /*source*/, RenderTexture& /*destination*/) {}
  // An image effect that only adds onto the picture (a glow) may be handed the camera's own
  // target as both source and destination, which spares a full-size copy of the picture.
  virtual bool RendersImageInPlace() const { return false; }

  // Routines belong to the component: deactivating or destroying its object ends them.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::string name, Routine routine);
  void StopRoutine(const std::string& name);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Whether the component implements a callback the engine keeps a list for.
  bool Has(CallbackBits bit) const { return (callbacks_ & bit) != 0; }
  // Whether OnTriggerEnter is meaningful is up to the physics; this marks a live component.
  bool isEnabledInWorld() const { return live_; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;  // the owner outlives its components
  const TypeInfo* type_ = nullptr;
  uint32_t callbacks_ = 0;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
};

// A component that can be switched on and off on its own.
class Behaviour : public Component {
 public:
  bool enabled() const override { return enabled_; }
  void SetEnabled(bool value);

  // enabled: the field content gives every behaviour.
  static void Describe(Fields<Behaviour>& f);

 private:
  friend class Scene;
  bool enabled_ = true;
};

template <typename T>
TypeInfo& TypeRegistry::Ensure() {
  static_assert(std::is_base_of_v<Component, T>, "only components are registered");
  if (const TypeInfo* found = Find(typeid(T))) return const_cast<TypeInfo&>(*found);
  TypeInfo& info = Add(typeid(T), ShortName(typeid(T)));
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  }
  // A type that does not override a callback names the base's member here.
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
    info.callbacks |= kHasUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    info.callbacks |= kHasLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnRenderImage),
                                void (Component::*)(RenderTexture&, RenderTexture&)>)
    info.callbacks |= kHasRenderImage;
  return info;
}

}  // namespace engine
