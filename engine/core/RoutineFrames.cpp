// Per-thread free lists of routine frames by size class. Under AddressSanitizer
// every frame goes to the heap, so a use after the end of a routine is still caught.
// Relies on the standard library only.
#include "engine/core/RoutineFrames.h"

#include <array>
#include <new>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KB are kept; larger ones are rare

struct FreeBlock {
  FreeBlock* next;
};

// Set once a thread's lists are gone: frames of objects torn down after them go to the heap.
thread_local bool t_listsGone = false;

struct FreeLists {
  std::array<FreeBlock*, kClasses> heads{};
  ~FreeLists() {
    t_listsGone = true;
    for (FreeBlock* head : heads)
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
  }
};

FreeLists& Lists() {
  thread_local FreeLists lists;
  return lists;
}

// The class of a size, or kClasses when it is not kept.
std::size_t ClassOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / kStep;
}

}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (!kPooled || c >= kClasses || t_listsGone) return ::operator new(size);
  FreeBlock*& head = Lists().heads[c];
  if (FreeBlock* block = head) {
    head = block->next;
    return block;
  }
  // A routine started once is often started again while it still runs: a few
  // blocks are put by for it.
  for (int i = 0; i < 3; ++i) {
    auto* spare = static_cast<FreeBlock*>(::operator new((c + 1) * kStep));
    spare->next = head;
    head = spare;
  }
  return ::operator new((c + 1) * kStep);
}

void RoutineFrames::Release(void* block, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (!kPooled || c >= kClasses || t_listsGone) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  FreeBlock*& head = Lists().heads[c];
  b->next = head;
  head = b;
}

}  // namespace engine
