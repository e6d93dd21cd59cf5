// Scene: owns every game object, runs the frame in its fixed order, defers
// destruction to the end of the frame and clones templates. Relies on the
// object registry for handles and on Time and RoutineScheduler.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {

enum class FrameStage { Events, Physics, Render };

class Scene {
 public:
  // A template scene holds prefab trees: its objects never enter the world,
  // so no callback ever runs on them.
  enum class Kind { Live, Template };

  explicit Scene(Kind kind = Kind::Live);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The game's live scene, one of the engine's documented singletons: the
  // first live scene created, for the few places that have no object to ask.
  static Scene* Main() { return main_; }

  bool isTemplate() const { return kind_ == Kind::Template; }

  // A new, active object that enters the world at once.
  GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
  // An object that stays out of the world until Spawn, so loaders can fill in
  // a whole tree before any Awake runs.
  GameObject& CreateDetached(std::string name, Transform* parent = nullptr);
  // Enters a detached tree into the world: Awake and OnEnable, parents first.
  void Spawn(GameObject& root);
  // Enters several trees at once (a scene file's roots): all of them are in
  // the world before the first of their Awakes runs.
  void Spawn(const std::vector<GameObject*>& roots);

  // Clones a template or a live object with its subtree. References inside the
  // tree are remapped to the copies; references outside are kept.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                          bool worldPositionStays = false);

  // The same clone, left out of the world until Spawn (for loaders).
  GameObject& CloneDetached(const GameObject& original, Transform* parent = nullptr);

  // Deferred: the object keeps working until the end of the frame.
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // By name among active objects, or by a path from a root such as "Canvas/Panel".
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  const std::vector<Transform*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }

  // Message by name: calls the registered method on the active object of that name.
  bool SendMessage(std::string_view objectName, const std::string& method,
                   const std::string& argument);
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();

  RoutineScheduler& routines() { return routines_; }

  // Systems outside the core (input, physics, rendering) hook into their stage.
  void AddHook(FrameStage stage, std::function<void()> hook);

  // One whole frame: events, time, Start, physics, Update, routines,
  // LateUpdate, deferred destroys, render.
  void Frame(float unscaledDeltaTime, bool clampDeltaTime = false);
  // The stages on their own, for systems and tests that drive them.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroys();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Behaviour;
  friend class Component;

  GameObject& NewObject(std::string name, Transform* parent, bool spawned);
  void OnComponentAttached(Component& c);
  void RefreshActive(GameObject& object);
  void Propagate(GameObject& object, bool parentActive);
  void MarkActive(GameObject& object, bool parentActive, std::vector<Ref<GameObject>>& changed);
  void RunActivation(const std::vector<Ref<GameObject>>& changed);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);
  void QueueStart(Component& c);
  void Teardown(GameObject& object);
  void Unlink(GameObject& object);
  void Free(GameObject& object);
  void DestroyComponentNow(Component& c);
  GameObject& CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                        std::vector<std::pair<const Component*, Component*>>& pairs);
  static void RunCallback(Component& c, const char* what, const std::function<void()>& call);
  void RunList(std::vector<ObjectId>& list, void (Component::*callback)(), const char* what);

  static inline Scene* main_ = nullptr;
  Kind kind_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<ObjectId> updaters_;
  std::vector<ObjectId> lateUpdaters_;
  std::vector<ObjectId> startQueue_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<ObjectId> componentDestroyQueue_;
  std::vector<ObjectId> flushing_;
  // A deque, so a nested level's list never moves an outer level's.
  std::deque<std::vector<Ref<GameObject>>> activationLists_;
  size_t activationDepth_ = 0;
  std::vector<std::function<void()>> hooks_[3];
  RoutineScheduler routines_;
};

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (Transform* r : roots_)
    if (T* t = r->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Transform* r : roots_)
    for (T* t : r->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

}  // namespace engine
