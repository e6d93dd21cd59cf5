// A pilot that plays the game through the input layer, as a finger would: it
// taps its way from the main menu into a run, holds the screen while the
// helicopter is headed below the corridor's middle a few columns ahead, and
// after a game over taps back through the screens and starts again.
// Relies on the game's shared instances, the UI's element paths and engine::Input.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class EventSystem;
class Scene;
}  // namespace engine

namespace aerolune {

class Autopilot {
 public:
  explicit Autopilot(engine::EventSystem& events) : events_(events) {}

  // Reads the game as the last frame left it and presses or releases the
  // pointer for this one. Runs after the frame's other input.
  void Feed(engine::Scene& scene);
  // "runs" started and how many of them ended against a wall.
  nlohmann::json Summary() const;
  int runs() const { return runs_; }
  int crashes() const { return crashes_; }

 private:
  bool FlyHolds() const;
  bool TapFirstOf(engine::Scene& scene, std::initializer_list<std::string> paths);
  void Release();

  engine::EventSystem& events_;
  std::string screen_;
  float waitUntil_ = 0.0f;  // unscaled time before which no screen is tapped
  bool held_ = false;
  bool tapping_ = false;  // a tap's press went down last frame
  bool inRun_ = false;
  int runs_ = 0;
  int crashes_ = 0;
};

}  // namespace aerolune
