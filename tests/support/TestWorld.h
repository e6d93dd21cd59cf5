// The headless test world: the real content and scene started as the game
// starts, stepped at a chosen dt, with the log captured, a fresh data
// directory and objects found by path. Relies on GameSession.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "engine/core/Scene.h"
#include "tests/support/LogCapture.h"

namespace aerolune {
class RingController;
}

namespace aerolune::test {

struct WorldOptions {
  uint64_t seed = 1;
  std::vector<std::pair<std::string, std::string>> settings;
  // Empty: a fresh temporary folder, removed afterwards.
  std::string dataDir;
  bool autopilot = false;
  // A window of this many pixels (offscreen GL for a picture test); 0: headless.
  int windowWidth = 0;
  int windowHeight = 0;
};

class TestWorld {
 public:
  explicit TestWorld(WorldOptions options = {});
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  bool started() const { return started_; }
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  // Steps until the predicate holds or the frame limit is reached; true when it held.
  template <typename Pred>
  bool StepUntil(Pred pred, int maxFrames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Step(1, dt);
    }
    return pred();
  }

  engine::Scene& scene() { return session_.scene(); }
  // Called each frame, after the script's input, to press and release as a player does
  // (engine::Input::PressPointer and ReleasePointer), so a recording keeps the flight.
  void SetPilot(std::function<void(int frame)> pilot) { session_.SetInputSource(std::move(pilot)); }
  GameSession& session() { return session_; }
  // Frames run so far: the frame number the next Step runs, as input scripts count.
  int frame() const { return session_.framesRun(); }
  // An active object by name or by path from a root ("Canvas/Menu/Start").
  engine::GameObject* Find(const std::string& path) { return scene().Find(path); }
  LogCapture& log() { return log_; }
  const Autopilot* autopilot() const { return session_.autopilot(); }
  const std::string& dataDir() const { return dataDir_; }
  engine::Backend& backend() { return session_.backend(); }

 private:
  LogCapture log_;
  std::string dataDir_;
  bool ownsDataDir_ = false;
  GameSession session_;
  bool started_ = false;
};

// The active ring nearest the start of the corridor (the next one the helicopter meets), or
// null when none is out of its pool.
RingController* FirstActiveRing(engine::Scene& scene);

}  // namespace aerolune::test
