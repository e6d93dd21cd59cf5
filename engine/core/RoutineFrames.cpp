// Per-thread free lists of routine frames: one list of small blocks that every
// short routine shares, and lists by size class for larger ones. Under AddressSanitizer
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
// The game's routines are short: their frames all fit one small block, whatever their
// exact sizes under one compiler or another, so they share one list. It is filled with a
// thread's lists with as many blocks as the scheduler makes states in advance: that many
// routines can run at once before either takes memory during play.
constexpr std::size_t kSmallBlock = 256;
constexpr int kSmallBlocksMade = 16;

struct FreeBlock {
  FreeBlock* next;
};

// Set once a thread's lists are gone: frames of objects torn down after them go to the heap.
thread_local bool t_listsGone = false;

// The class of a size, or kClasses when it is not kept; every small frame is class 0.
std::size_t ClassOf(std::size_t size) {
  return size <= kSmallBlock ? 0 : (size - 1) / kStep;
}

std::size_t BlockSize(std::size_t c) {
  return c == 0 ? kSmallBlock : (c + 1) * kStep;
}

struct FreeLists {
  std::array<FreeBlock*, kClasses> heads{};
  FreeLists() {
    for (int i = 0; i < kSmallBlocksMade; ++i) Push(0, ::operator new(kSmallBlock));
  }
  void Push(std::size_t c, void* block) {
    auto* b = static_cast<FreeBlock*>(block);
    b->next = heads[c];
    heads[c] = b;
  }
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
  for (int i = 0; i < 3; ++i) Lists().Push(c, ::operator new(BlockSize(c)));
  return ::operator new(BlockSize(c));
}

void RoutineFrames::Release(void* block, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (!kPooled || c >= kClasses || t_listsGone) {
    ::operator delete(block);
    return;
  }
  Lists().Push(c, block);
}

}  // namespace engine
