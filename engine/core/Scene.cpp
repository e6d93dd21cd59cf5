// Scene: object ownership, activation, the frame order, deferred destroys and cloning.
// Relies on the object registry, Time, the routine scheduler and the log.
#include "engine/core/Scene.h"

#include <stdexcept>

#include <algorithm>
#include <exception>

#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

// Keeps a tree of game objects, drives their components' callbacks and frees them at a fixed point
// in the frame. An object enters the world when it is marked spawned and its active state is
// worked out from its ancestors; that change runs Awake and OnEnable and queues Start, which the
// next frame runs ahead of Update. Destroy calls only queue ids, and FlushDestroys later runs the
// closing callbacks and releases the memory. The queues and update lists hold ids rather than
// pointers, so an entry whose object has gone is looked up, found missing and skipped. Cloning
// builds a whole detached tree first and copies its fields afterwards.
Scene::Scene(Kind kind) : kind_(kind) {
  if (kind_ == Kind::Live && !main_) main_ = this;
}

Scene::~Scene() {
  routines_.StopEverything();
  if (kind_ == Kind::Live) {
    // Shut down like the end of a frame in which everything was destroyed.
    std::vector<Ref<GameObject>> roots;
    // The roots are copied into handles because the callbacks run by Teardown may change roots_
    // while this loop is under way.
    for (Transform* r : roots_) roots.emplace_back(r->gameObject());
    for (auto& r : roots)
      if (GameObject* go = r.Get()) Teardown(*go);
  }
  // OnDisable and OnDestroy can start new routines, so they are stopped once more before the
  // objects that own them go.
  routines_.StopEverything();
  roots_.clear();
  objects_.clear();
  if (main_ == this) main_ = nullptr;
}

// Keeps one component's exception from ending the pass for the others: it is logged and the caller
// carries on. Only exceptions derived from std::exception are caught; anything else passes
// through.
void Scene::RunCallback(Component& c, const char* what, const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Errorf("{} of {} on '{}' failed: {}", what, c.type() ? c.type()->name : "component",
                c.name(), e.what());
  }
}

GameObject& Scene::NewObject(std::string name, Transform* parent, bool spawned) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& go = *object;
  // The index is taken before the push, so it equals the object's place in objects_. Free relies
  // on this to remove an object without a search.
  go.sceneIndex_ = objects_.size();
  // In a template scene this stays false, and MarkActive then never finds the object active, which
  // is what keeps callbacks away from prefab trees.
  go.spawned_ = spawned && kind_ == Kind::Live;
  objects_.push_back(std::move(object));
  Transform& t = go.transform();
  t.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&t);
  return go;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  GameObject& go = NewObject(std::move(name), parent, true);
  RefreshActive(go);
  return go;
}

GameObject& Scene::CreateDetached(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false);
}

void Scene::Spawn(GameObject& root) {
  if (kind_ != Kind::Live) return;
  // The flag must be set on the whole tree before RefreshActive, as MarkActive tests it on each
  // object and would leave an unmarked child inactive.
  root.transform().Visit([](Transform& t) {
    t.gameObject().spawned_ = true;
    return true;
  });
  RefreshActive(root);
}

// Components of objects that are not yet spawned are listed for updates too; RunList passes over
// them until they are live and started. Order in the lists is the order of attachment.
void Scene::OnComponentAttached(Component& c) {
  if (kind_ != Kind::Live) return;
  if (c.callbacks_ & kHasUpdate) updaters_.push_back(c.id());
  if (c.callbacks_ & kHasLateUpdate) lateUpdaters_.push_back(c.id());
  GameObject& go = c.gameObject();
  if (go.spawned_ && go.activeInHierarchy_) ActivateComponent(c);
}

void Scene::RefreshActive(GameObject& object) {
  Transform* parent = object.transform().parent();
  // A root has no parent to hold it back, so it counts as having an active one.
  const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
  Propagate(object, parentActive);
}

void Scene::MarkActive(GameObject& go, bool parentActive, std::vector<Ref<GameObject>>& changed) {
  const bool now = go.spawned_ && parentActive && go.activeSelf_;
  // An unchanged object ends the walk here, because its children depend on their ancestors only
  // through this flag. Switching on a child under an inactive parent therefore changes nothing
  // until the parent itself comes on.
  if (now == go.activeInHierarchy_) return;
  go.activeInHierarchy_ = now;
  changed.emplace_back(go);
  Transform& t = go.transform();
  for (size_t i = 0; i < t.children_.size(); ++i)
    MarkActive(t.children_[i]->gameObject(), now, changed);
}

void Scene::RunActivation(const std::vector<Ref<GameObject>>& changed) {
  // Parents first, in hierarchy order; a callback may switch an object off again.
  for (const auto& ref : changed) {
    GameObject* o = ref.Get();
    if (!o || !o->activeInHierarchy_) continue;
    // The size and the active flag are read again at each step, since an Awake may attach
    // components or switch the object off. A component met twice is harmless: ActivateComponent
    // checks its flags first.
    for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i)
      ActivateComponent(*o->components_[i]);
  }
}

void Scene::Propagate(GameObject& go, bool parentActive) {
  // The whole subtree takes its new state before any callback runs, so an
  // Awake or OnEnable sees its children as they will be (active with it).
  // A callback may switch other objects, so each nesting level has its own
  // list; the lists keep their capacity, so pooled objects cost no allocation.
  if (activationDepth_ >= activationLists_.size()) activationLists_.emplace_back();
  // This reference stays valid while callbacks nest, because adding a list at the end of a deque
  // does not move the existing ones.
  std::vector<Ref<GameObject>>& changed = activationLists_[activationDepth_];
  changed.clear();
  MarkActive(go, parentActive, changed);
  if (changed.empty()) return;
  ++activationDepth_;
  // Lowers the depth on every way out, including an exception that RunCallback does not catch;
  // otherwise later calls would keep using deeper lists.
  struct Leave {
    size_t& depth;
    ~Leave() { --depth; }
  } leave{activationDepth_};
  // MarkActive puts go first in any non-empty list, and no callback has run yet, so its new state
  // tells which way the subtree went.
  if (go.activeInHierarchy_) {
    RunActivation(changed);
  } else {
    // Children first, as they leave the world.
    for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
      GameObject* o = it->Get();
      if (!o) continue;
      routines_.StopAllOnObject(o->id());
      for (size_t i = 0; i < o->components_.size(); ++i) DeactivateComponent(*o->components_[i]);
    }
  }
}

void Scene::Spawn(const std::vector<GameObject*>& roots) {
  if (kind_ != Kind::Live) return;
  // A whole scene enters at once: every object is in the world before the
  // first Awake, so creation steps can find any object of the scene.
  std::vector<Ref<GameObject>> changed;
  for (GameObject* root : roots) {
    root->transform().Visit([](Transform& t) {
      t.gameObject().spawned_ = true;
      return true;
    });
    Transform* parent = root->transform().parent();
    // All roots add to one list, each followed by its own subtree, so Awakes run root by root in
    // the order given.
    MarkActive(*root, parent ? parent->gameObject().activeInHierarchy_ : true, changed);
  }
  RunActivation(changed);
}

// Awake runs once even on a disabled component, provided its object is active. The flags are set
// before the calls, so a callback that switches its own object off and on does not run Awake
// again.
void Scene::ActivateComponent(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    RunCallback(c, "Awake", [&] { c.Awake(); });
  }
  // Checked after Awake, which may have disabled the component or deactivated its object.
  if (c.enabled() && !c.live_ && c.gameObject().activeInHierarchy_) {
    c.live_ = true;
    RunCallback(c, "OnEnable", [&] { c.OnEnable(); });
    QueueStart(c);
  }
}

void Scene::DeactivateComponent(Component& c) {
  // Pairs each OnDisable with an earlier OnEnable: a component that never went live gets neither.
  if (!c.live_) return;
  c.live_ = false;
  RunCallback(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(c.id());
}

void Scene::RunStarts() {
  // Objects made in a Start get theirs in this same pass, before any Update.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    auto* c = static_cast<Component*>(ObjectRegistry::Find(startQueue_[i]));
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;  // queued again when it is next enabled
    // Set before the call, so a component that disables and enables itself inside Start is not
    // queued a second time.
    c->started_ = true;
    RunCallback(*c, "Start", [&] { c->Start(); });
  }
  startQueue_.clear();
}

// Walks by index because a callback may attach a component and make the list reallocate.
void Scene::RunList(std::vector<ObjectId>& list, void (Component::*callback)(), const char* what) {
  // Components added during the pass start next frame, so the count is fixed here.
  const size_t count = list.size();
  size_t dead = 0;
  for (size_t i = 0; i < count; ++i) {
    auto* c = static_cast<Component*>(ObjectRegistry::Find(list[i]));
    if (!c) {
      ++dead;
      continue;
    }
    if (!c->live_ || !c->started_) continue;
    try {
      (c->*callback)();
    } catch (const std::exception& e) {
      Log::Errorf("{} of {} on '{}' failed: {}", what, c->type() ? c->type()->name : "component",
                  c->name(), e.what());
    }
  }
  // Dead ids are cleared only when they exceed both 32 and a quarter of the list. With 200
  // entries, 50 dead give 200, which is not above 200, so they stay; 51 give 204 and the list is
  // compacted. The order of the remaining entries is kept.
  if (dead > 32 && dead * 4 > list.size()) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](ObjectId id) { return !ObjectRegistry::Find(id); }),
               list.end());
  }
}

void Scene::RunUpdates() {
  RunList(updaters_, &Component::Update, "Update");
}
void Scene::RunLateUpdates() {
  RunList(lateUpdaters_, &Component::LateUpdate, "LateUpdate");
}

void Scene::Destroy(GameObject& object) {
  // A second request for the same object is dropped, as is one for an object of another scene.
  if (object.destroyQueued_ || &object.scene() != this) return;
  object.destroyQueued_ = true;
  destroyQueue_.push_back(object.id());
}

void Scene::Destroy(Component& component) {
  // An object cannot exist without its transform, so destroying the transform destroys the object.
  if (&component == &component.gameObject().transform()) {
    Destroy(component.gameObject());
    return;
  }
  if (component.destroyQueued_) return;
  component.destroyQueued_ = true;
  componentDestroyQueue_.push_back(component.id());
}

// Runs the closing callbacks for a subtree, last child first, but frees nothing, so the objects
// are still in memory while callbacks run. Each flag is cleared before its callback, so tearing
// the same object down again would not repeat it.
void Scene::Teardown(GameObject& go) {
  Transform& t = go.transform();
  for (size_t i = t.children_.size(); i-- > 0;) Teardown(t.children_[i]->gameObject());
  routines_.StopAllOnObject(go.id());
  for (auto& c : go.components_) {
    if (c->live_) {
      c->live_ = false;
      RunCallback(*c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->awoken_) {
      c->awoken_ = false;
      RunCallback(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
  }
  go.activeInHierarchy_ = false;
}

// Free clears only the links below an object, so this must run before it; otherwise the list that
// holds the object would keep a dangling pointer.
void Scene::Unlink(GameObject& go) {
  Transform& t = go.transform();
  auto& list = t.SiblingList();
  list.erase(std::remove(list.begin(), list.end(), &t), list.end());
  t.parent_ = nullptr;
}

void Scene::Free(GameObject& go) {
  // Children first; each leaves the ownership vector by swapping with the last.
  Transform& t = go.transform();
  while (!t.children_.empty()) {
    GameObject& child = t.children_.back()->gameObject();
    t.children_.pop_back();
    child.transform().parent_ = nullptr;
    Free(child);
  }
  // Read only after the children are freed, because each removal may move this object. If it is
  // last at index 2 and its child sits at 0, freeing the child moves it to 0.
  const size_t index = go.sceneIndex_;
  if (index != objects_.size() - 1) {
    // With A, B, C, D and B being freed, D moves to index 1 and its stored index becomes 1.
    // Removal is quick, but objects_ does not keep creation order.
    std::swap(objects_[index], objects_.back());
    objects_[index]->sceneIndex_ = index;
  }
  objects_.pop_back();  // the registry slot's generation moves on: handles read missing
}

// Stops just this component's routines and leaves those of its siblings running. The erase drops
// the owning pointer, so c must not be used after it.
void Scene::DestroyComponentNow(Component& c) {
  routines_.StopAllOf(c.id());
  if (c.live_) {
    c.live_ = false;
    RunCallback(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) RunCallback(c, "OnDestroy", [&] { c.OnDestroy(); });
  auto& list = c.gameObject().components_;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }),
             list.end());
}

void Scene::FlushDestroys() {
  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Swapped with lists that keep their capacity, so a frame that destroys
    // something allocates nothing for the bookkeeping.
    flushing_.clear();
    // Single components go before whole objects. Requests made by their callbacks land in the
    // emptied queues and are handled later in this same flush.
    flushing_.swap(componentDestroyQueue_);
    for (ObjectId id : flushing_)
      if (auto* c = static_cast<Component*>(ObjectRegistry::Find(id))) DestroyComponentNow(*c);

    flushing_.clear();
    flushing_.swap(destroyQueue_);
    for (ObjectId id : flushing_) {
      auto* go = static_cast<GameObject*>(ObjectRegistry::Find(id));
      if (!go) continue;  // freed with an ancestor already
      Teardown(*go);
      // Looked up again because the callbacks in Teardown have run in between and go may no longer
      // exist.
      if (!ObjectRegistry::Find(id)) continue;
      Unlink(*go);
      Free(*go);
    }
  }
}

// A path such as "Canvas/Panel" tries each active root named "Canvas" and asks it for "Panel". A
// leading slash is dropped first, so "/Canvas" is a plain name and matches at any depth, not just
// among roots.
GameObject* Scene::Find(std::string_view nameOrPath) const {
  if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (Transform* r : roots_) {
      if (r->name() != rootName || !r->gameObject().activeInHierarchy()) continue;
      Transform* t = r->Find(nameOrPath.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  for (Transform* r : roots_) {
    r->Visit([&](Transform& t) {
      if (found || !t.gameObject().activeInHierarchy()) return false;
      if (t.name() == nameOrPath) found = &t.gameObject();
      return !found;
    });
    if (found) break;
  }
  return found;
}

// When several active objects share the tag, the first in objects_ wins, and that order shifts as
// Free moves entries.
GameObject* Scene::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

bool Scene::SendMessage(std::string_view objectName, const std::string& method,
                        const std::string& argument) {
  GameObject* go = Find(objectName);
  if (!go) {
    Log::Errorf("SendMessage {}: no active object named '{}'", method, objectName);
    return false;
  }
  return go->SendMessage(method, argument);
}

void Scene::BroadcastApplicationPause(bool paused) {
  // Live components are gathered first, since a callback may create or destroy objects. One that
  // is disabled by an earlier callback still gets the message; one that has been freed is skipped.
  std::vector<Ref<Component>> live;
  for (const auto& o : objects_)
    for (const auto& c : o->components_)
      if (c->live_) live.emplace_back(c.get());
  for (auto& r : live)
    if (Component* c = r.Get())
      RunCallback(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Scene::BroadcastApplicationQuit() {
  std::vector<Ref<Component>> live;
  for (const auto& o : objects_)
    for (const auto& c : o->components_)
      if (c->live_) live.emplace_back(c.get());
  for (auto& r : live)
    if (Component* c = r.Get())
      RunCallback(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

void Scene::AddHook(FrameStage stage, std::function<void()> hook) {
  hooks_[static_cast<int>(stage)].push_back(std::move(hook));
}

// Time moves on before any component callback of the frame. A component that goes live during
// Update waits for the next frame's RunStarts, and so for its first Update. Destroys are flushed
// before the render hooks, which therefore run after objects destroyed earlier in the frame are
// gone.
void Scene::Frame(float unscaledDeltaTime, bool clampDeltaTime) {
  for (auto& h : hooks_[static_cast<int>(FrameStage::Events)]) h();
  Time::Advance(unscaledDeltaTime, clampDeltaTime);
  RunStarts();
  for (auto& h : hooks_[static_cast<int>(FrameStage::Physics)]) h();
  RunUpdates();
  routines_.Tick();
  RunLateUpdates();
  FlushDestroys();
  for (auto& h : hooks_[static_cast<int>(FrameStage::Render)]) h();
}

GameObject& Scene::CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject& copy = NewObject(original.name_, parent, false);
  map.Add(original.id(), copy.id());
  map.Add(original.transform().id(), copy.transform().id());
  pairs.emplace_back(&original.transform(), &copy.transform());
  // Starts at 1 because index 0 is the transform, which NewObject has already provided and which
  // is paired above.
  for (size_t i = 1; i < original.components_.size(); ++i) {
    const Component& c = *original.components_[i];
    if (!c.type_ || !c.type_->create) {
      Log::Errorf("Cannot clone a component of unregistered type on '{}'", original.name_);
      continue;
    }
    Component& added = copy.Attach(c.type_->create(), c.type_, c.callbacks_);
    map.Add(c.id(), added.id());
    pairs.emplace_back(&c, &added);
  }
  for (Transform* child : original.transform().children_)
    CloneTree(child->gameObject(), &copy.transform(), map, pairs);
  return copy;
}

GameObject& Scene::CloneDetached(const GameObject& original, Transform* parent) {
  // Every field, built-in or designer, is copied through its field list.
  const std::vector<FieldInfo>& objectFields = TypeRegistry::ObjectFields();
  const std::vector<FieldInfo>& behaviourFields = TypeRegistry::BehaviourFields();
  // Thrown before anything is made, so a failure here leaves no half-built copy in the scene.
  if (objectFields.empty() || behaviourFields.empty())
    throw std::logic_error("cloning needs the built-in field lists (RegisterBuiltinFields)");
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  // The whole tree and its id map must be complete before any field is copied, so that a reference
  // to an object later in the tree can already be remapped.
  GameObject& copy = CloneTree(original, parent, map, pairs);
  for (auto& [from, to] : pairs) {
    // Each object has exactly one transform pair, so its own fields are copied once, however many
    // components it has.
    if (from == &from->gameObject().transform())
      for (const FieldInfo& f : objectFields)
        f.clone(static_cast<const void*>(&from->gameObject()),
                static_cast<void*>(&to->gameObject()), map);
    if (dynamic_cast<const Behaviour*>(from))
      for (const FieldInfo& f : behaviourFields)
        f.clone(static_cast<const void*>(from), static_cast<void*>(to), map);
    for (const FieldInfo& f : from->type_->fields)
      if (f.clone) f.clone(static_cast<const void*>(from), static_cast<void*>(to), map);
  }
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent,
                               bool worldPositionStays) {
  // Cloned as a root, then parented, then spawned, so the copy's Awake already sees its field
  // values and its final parent. In a template scene Spawn returns at once and the copy stays out
  // of the world.
  GameObject& copy = CloneDetached(original, nullptr);
  if (parent) copy.transform().SetParent(parent, worldPositionStays);
  Spawn(copy);
  return copy;
}

}  // namespace engine
