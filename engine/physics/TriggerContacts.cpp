// TriggerContacts: diffing overlap sets and delivering the contacts that began.
// Relies on Collider, the object handles and the engine log.
#include "engine/physics/TriggerContacts.h"

#include <algorithm>
#include <exception>

#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"

namespace engine {

TriggerContacts::TriggerContacts() {
  // Room for a busy corridor's pairs from the first step on.
  for (auto* list : {&previous_, &current_, &began_, &delivering_}) list->reserve(64);
  targets_.reserve(16);
}

void TriggerContacts::Overlap(Collider& a, GameObject* aBody, Collider& b, GameObject* bBody) {
  uint64_t ka = KeyOf(a), kb = KeyOf(b);
  Side sa{Ref<Collider>(a), Ref<GameObject>(aBody)};
  Side sb{Ref<Collider>(b), Ref<GameObject>(bBody)};
  if (ka > kb) {
    std::swap(ka, kb);
    std::swap(sa, sb);
  }
  current_.push_back({{ka, kb}, std::move(sa), std::move(sb)});
}

void TriggerContacts::End() {
  const auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
  std::sort(current_.begin(), current_.end(), byKey);
  std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                      std::back_inserter(began_), byKey);
  std::swap(previous_, current_);
  current_.clear();
}

void TriggerContacts::Forget(const Collider& collider) {
  const uint64_t k = KeyOf(collider);
  const auto involves = [k](const Pair& p) { return p.key.first == k || p.key.second == k; };
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involves), previous_.end());
  // A contact that began this step but is no longer in the world goes unreported.
  began_.erase(std::remove_if(began_.begin(), began_.end(), involves), began_.end());
}

void TriggerContacts::Notify(GameObject& receiver, Collider& other) {
  // Callbacks may add components; only those present now hear of the contact.
  targets_.clear();
  for (const auto& c : receiver.components()) targets_.emplace_back(c.get());
  const Ref<Collider> otherRef(other);
  for (const Ref<Component>& r : targets_) {
    Component* c = r.Get();
    if (!c || !c->isEnabledInWorld() || !otherRef) continue;
    try {
      c->OnTriggerEnter(other);
    } catch (const std::exception& e) {
      Log::Errorf("OnTriggerEnter of {} on '{}' failed: {}",
                  c->type() ? c->type()->name : "component", c->name(), e.what());
    }
  }
}

void TriggerContacts::Deliver() {
  // Callbacks may forget colliders, which edits began_, so the delivery runs on its own list.
  std::swap(delivering_, began_);
  for (const Pair& p : delivering_) {
    // An earlier callback may have destroyed or switched off either side.
    Collider* a = p.a.collider.Get();
    Collider* b = p.b.collider.Get();
    if (!a || !b || !a->isEnabledInWorld() || !b->isEnabledInWorld()) continue;
    const Side* sides[2] = {&p.a, &p.b};
    for (int s = 0; s < 2; ++s) {
      Collider* self = sides[s]->collider.Get();
      Collider* other = sides[1 - s]->collider.Get();
      if (!self || !other) break;
      Notify(self->gameObject(), *other);
      if (GameObject* body = sides[s]->bodyObject.Get()) {
        if (!sides[1 - s]->collider) break;
        Notify(*body, *sides[1 - s]->collider.Get());
      }
    }
  }
  delivering_.clear();
}

}  // namespace engine
