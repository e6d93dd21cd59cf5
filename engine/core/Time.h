// Game time as the components read it: scaled and unscaled frame durations,
// the global time scale and frame count. Relies on nothing; the frame loop advances it.
#pragma once

namespace engine {

namespace detail {
struct TimeState {
  float time = 0.0f;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float unscaledTime = 0.0f;
  float timeScale = 1.0f;
  float realtime = 0.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
};
}  // namespace detail

// One of the engine's documented singletons: every component reads the same clock.
class Time {
 public:
  static float time() { return s_.time; }
  static float deltaTime() { return s_.deltaTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static float unscaledTime() { return s_.unscaledTime; }
  static float timeScale() { return s_.timeScale; }
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0.0f ? 0.0f : scale; }
  static float realtimeSinceStartup() { return s_.realtime; }
  static int frameCount() { return s_.frameCount; }
  static float maximumDeltaTime() { return s_.maximumDeltaTime; }
  static void SetMaximumDeltaTime(float seconds) { s_.maximumDeltaTime = seconds; }

  // Called by the frame loop once per frame. The unscaled duration is clamped to
  // maximumDeltaTime only when the caller asks for it (the app does, tests may not).
  static void Advance(float unscaledSeconds, bool clamp);
  // Wall-clock seconds since start-up, supplied by whoever owns the real clock.
  static void SetRealtime(float seconds) { s_.realtime = seconds; }
  static void Reset();

 private:
  static inline detail::TimeState s_{};
};

}  // namespace engine
