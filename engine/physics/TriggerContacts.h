// TriggerContacts: which trigger pairs overlap, and OnTriggerEnter for those that began.
// Relies on the engine core's handles and components.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;

class TriggerContacts {
 public:
  // One side of a pair: the collider and, when it sits on a child of its
  // rigid body, the body's object, which hears about the contact too.
  struct Side {
    Ref<Collider> collider;
    Ref<GameObject> bodyObject;
  };

  TriggerContacts();

  // Replaces the overlapping set with this step's; pairs new to it are queued.
  void Begin() { current_.clear(); }
  void Overlap(Collider& a, GameObject* aBody, Collider& b, GameObject* bBody);
  void End();
  // A collider that leaves the world loses its pairs, so they begin again on return.
  void Forget(const Collider& collider);
  // Calls OnTriggerEnter for every queued pair, each side hearing the other's collider.
  void Deliver();

  size_t overlapCount() const { return previous_.size(); }

 private:
  using Key = std::pair<uint64_t, uint64_t>;
  struct Pair {
    Key key;
    Side a, b;
  };
  static uint64_t KeyOf(const Object& o) {
    return (uint64_t(o.id().index) << 32) | o.id().generation;
  }
  void Notify(GameObject& receiver, Collider& other);

  // Every list keeps its capacity from step to step, so a steady world allocates nothing.
  std::vector<Pair> previous_;  // sorted by key
  std::vector<Pair> current_;
  std::vector<Pair> began_;
  std::vector<Pair> delivering_;
  std::vector<Ref<Component>> targets_;
};

}  // namespace engine
