// Game time as the components read it. Relies on nothing.
#include "engine/core/Time.h"

namespace engine {

void Time::Advance(float unscaledSeconds, bool clamp) {
  if (unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
  if (clamp && unscaledSeconds > s_.maximumDeltaTime) unscaledSeconds = s_.maximumDeltaTime;
  s_.unscaledDeltaTime = unscaledSeconds;
  s_.deltaTime = unscaledSeconds * s_.timeScale;
  s_.unscaledTime += unscaledSeconds;
  s_.time += s_.deltaTime;
  ++s_.frameCount;
}

void Time::Reset() {
  s_ = detail::TimeState{};
}

}  // namespace engine
