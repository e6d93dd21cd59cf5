// Pool<T>: reusable copies of a template's component, handed out and taken
// back instead of being made and destroyed during play.
// Relies on Scene::Instantiate and Ref handles; T implements IPoolable.
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/IPoolable.h"

namespace aerolune {

template <typename T>
class Pool {
  static_assert(std::is_base_of_v<IPoolable, T>, "pooled items implement IPoolable");
  static_assert(std::is_base_of_v<engine::Component, T>, "pooled items are components");

 public:
  // Makes `prefill` items in advance, each deactivated by its own OnAddToPool.
  Pool(engine::Scene& scene, const T& prototype, int prefill)
      : scene_(&scene), prototype_(&prototype.gameObject()) {
    // Both lists hold room for every item a run is likely to make, so play does not grow them.
    const size_t room = static_cast<size_t>(std::max(prefill, 0)) * 2 + 16;
    pooled_.reserve(room);
    unpooled_.reserve(room);
    for (int i = 0; i < prefill; ++i) Add(MakeCopy());
  }

  void Add(T& item) {
    engine::Ref<T> ref(item);
    // An item lives in exactly one of the two collections, never twice in the stack.
    unpooled_.erase(std::remove(unpooled_.begin(), unpooled_.end(), ref), unpooled_.end());
    if (std::find(pooled_.begin(), pooled_.end(), ref) == pooled_.end()) pooled_.push_back(ref);
    item.OnAddToPool();
  }

  // A fresh copy, when the stack is empty, comes as the template made it:
  // its OnRemoveFromPool is not called.
  T& Remove() {
    DropDestroyed();
    if (pooled_.empty()) {
      T& made = MakeCopy();
      unpooled_.emplace_back(made);
      return made;
    }
    T& item = *pooled_.back();
    item.OnRemoveFromPool();
    unpooled_.emplace_back(item);
    // The hook may not touch the stack, so the top is still this item.
    pooled_.pop_back();
    return item;
  }

  // Takes back every item still handed out, in the order they went out.
  void Recall() {
    auto out = unpooled_;
    for (auto& ref : out)
      if (T* item = ref.Get()) Add(*item);
    unpooled_.clear();
  }

  size_t pooledCount() const { return pooled_.size(); }
  size_t unpooledCount() const { return unpooled_.size(); }

 private:
  T& MakeCopy() {
    engine::GameObject& copy = scene_->Instantiate(*prototype_);
    return *copy.GetComponent<T>();
  }
  // Items destroyed from outside (a scene teardown) must not be handed out.
  void DropDestroyed() {
    auto dead = [](const engine::Ref<T>& r) { return !r; };
    pooled_.erase(std::remove_if(pooled_.begin(), pooled_.end(), dead), pooled_.end());
    unpooled_.erase(std::remove_if(unpooled_.begin(), unpooled_.end(), dead), unpooled_.end());
  }

  engine::Scene* scene_;  // the pool lives inside a component of this scene
  engine::Ref<engine::GameObject> prototype_;
  std::vector<engine::Ref<T>> pooled_;
  std::vector<engine::Ref<T>> unpooled_;
};

}  // namespace aerolune
