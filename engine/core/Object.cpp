// Identity of every engine object and the slot table behind handles.
// Relies only on the standard library.
#include "engine/core/Object.h"

namespace engine {

// The table outlives every other static: assets cached until exit still hold
// objects whose destructors reach it, so it is made once and never torn down.
namespace {
std::vector<uint32_t>& FreeSlots() {
  static auto* free = new std::vector<uint32_t>();
  return *free;
}
size_t& LiveObjects() {
  static size_t count = 0;
  return count;
}
}  // namespace

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
  static auto* slots = new std::vector<Slot>();
  return *slots;
}

ObjectId ObjectRegistry::Add(Object* object) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].object = object;
  ++LiveObjects();
  return {index, slots[index].generation};
}

void ObjectRegistry::Remove(ObjectId id) {
  auto& slots = Slots();
  if (id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  Slot& s = slots[id.index];
  s.object = nullptr;
  // Generation 0 is the null id; skip it when the counter wraps.
  if (++s.generation == 0) s.generation = 1;
  FreeSlots().push_back(id.index);
  --LiveObjects();
}

size_t ObjectRegistry::LiveCount() {
  return LiveObjects();
}

Object::Object() : id_(ObjectRegistry::Add(this)) {}
Object::~Object() {
  ObjectRegistry::Remove(id_);
}

}  // namespace engine
