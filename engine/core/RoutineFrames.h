// Memory for routine frames, kept for reuse: a game that starts the same few
// routines every frame or two allocates nothing for them, and short routines find
// blocks made with the first one.
// Relies on the standard library only.
#pragma once

#include <cstddef>

namespace engine {

class RoutineFrames {
 public:
  static void* Allocate(std::size_t size);
  static void Release(void* block, std::size_t size) noexcept;
};

}  // namespace engine
