// One run of the game from start-up to shut-down, frame by frame: what the
// executable drives in its loop and what the headless test world drives in tests.
// Relies on the engine modules and the game's component registration.
#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Scene.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Log.h"

namespace aerolune {

class GameSession {
 public:
  GameSession() = default;
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Settings, content, preferences, then the scene enters the world. Returns
  // false, with the reason logged, when content fails to load; nothing has
  // touched the preferences then.
  bool Start(const Options& options, std::unique_ptr<engine::Backend> backend);
  // One frame of the given duration; false once the platform or the script asks to quit.
  bool Frame(float dt, bool clampDt);
  // Quit notices and the summary; the scene is torn down with the session.
  void Stop();

  engine::Scene& scene() { return *scene_; }
  engine::Backend& backend() { return *backend_; }
  int framesRun() const { return frame_; }
  const std::string& dataDir() const { return dataDir_; }

 private:
  Options options_;
  std::string dataDir_;
  std::unique_ptr<engine::Backend> backend_;
  std::unique_ptr<engine::Scene> scene_;
  std::shared_ptr<engine::LogSink> logFile_;
  int frame_ = 0;
  bool stopped_ = false;
};

// The backend the options ask for: a window (or offscreen GL), or headless.
std::unique_ptr<engine::Backend> CreateBackend(const Options& options);

}  // namespace aerolune
