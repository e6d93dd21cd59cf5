// Ref<T>: a handle to a game object or component that reads as missing once
// the object is destroyed. Relies on the object registry's generations.
#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Through Object, so a type's own member named id does not get in the way.
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  Ref(T& object) : id_(static_cast<const Object&>(object).id()) {}
  // A handle to a derived type converts to one of its base.
  template <typename U,
            typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  T* Get() const {
    if (id_.IsNull()) return nullptr;
    Object* o = ObjectRegistry::Find(id_);
    if constexpr (std::is_same_v<T, Object>) {
      return o;
    } else {
      // The id was taken from a T, so the slot still holds that T while it lives.
      return static_cast<T*>(o);
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }

  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

  // Builds a handle from a raw id; the caller vouches that the id names a T.
  static Ref FromId(ObjectId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

 private:
  ObjectId id_;
};

// Narrows a handle to a derived type, missing when the object is not a U.
template <typename U, typename T>
Ref<U> RefCast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace engine
