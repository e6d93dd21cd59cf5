// One finger on the screen as game code reads it: where, how far it moved this
// frame, and where it is in its life. Relies on glm.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;               // small and stable for the life of the touch
  glm::vec2 position{0.0f};       // pixels, origin top left, y down
  glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
