// Identity of every engine object (game objects and components) and the slot
// table that turns an id into the live object, or into nothing once it is gone.
// Relies only on the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A slot index plus the slot's generation when the object took it: an id whose
// generation no longer matches names an object that has been destroyed.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never handed out, so a default id is null

  bool IsNull() const { return generation == 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

// The process-wide table of live objects, one of the engine's documented
// singletons: handles resolve through it so they never dangle.
class ObjectRegistry {
 public:
  static ObjectId Add(Object* object);
  static void Remove(ObjectId id);
  static Object* Find(ObjectId id) {
    auto& slots = Slots();
    if (id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  static size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
};

}  // namespace engine
