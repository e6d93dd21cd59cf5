// PointerState: the one pointer (first finger or mouse button 0) as the UI's
// event system reads it each frame. Relies on glm; the app fills it from Input.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

struct PointerState {
  bool down = false;         // pressed this frame
  bool held = false;         // pressed now
  bool up = false;           // released this frame
  glm::vec2 position{0.0f};  // pixels, origin top left, y down
};

}  // namespace engine
