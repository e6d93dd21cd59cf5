// One run of the game from start-up to shut-down, frame by frame: what the
// executable drives in its loop and what the headless test world drives in tests.
// Relies on the engine modules and the game's component registration.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/LeaderboardRuns.h"
#include "app/Replay.h"
#include "engine/core/Scene.h"
#include "engine/input/InputRecorder.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/EventSystem.h"

namespace aerolune {

// The screen's safe-area insets, "left,top,right,bottom" in window pixels; the browser sets
// them from the page as the window turns.
inline constexpr const char* kSafeAreaSetting = "ui.safeArea";

class GameSession {
 public:
  GameSession() = default;
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Settings, the backend, content, preferences, then the scene enters the
  // world. Returns the process exit status when start-up fails (1 for content
  // that fails to load, with nothing written to the preferences; 2 for a bad
  // input script), 0 when the game is running.
  int Start(const Options& options);
  // Start in two halves, for a platform that must wait between them (the browser fetches
  // ahead what the scene asks for as it enters): everything but the player's data, then
  // preferences and the scene entering the world. Each returns Start's status.
  int Prepare(const Options& options);
  int Begin();
  // One frame of the given duration (a script's "dt" line for the frame wins, unclamped);
  // false once the platform or the script asks to quit.
  bool Frame(float dt, bool clampDt);
  // Quit notices and the summary; the scene is torn down with the session.
  void Stop();
  // Something the command line asked to be written (the summary, the recording, a
  // screenshot) could not be, so the run must not end as a success (the reason is logged).
  bool outputFailed() const { return outputFailed_; }
  // The replay of a recording parted from it: a digest or the end line did not match
  // (the frame and both states are logged).
  bool diverged() const { return diverged_; }

  // Another pilot, called each frame where the autopilot feeds the input layer (after the
  // script's events), with the frame's number: tests fly through it as a player's fingers
  // would, so a recording of the flight replays it.
  void SetInputSource(std::function<void(int frame)> source) { inputSource_ = std::move(source); }

  engine::Scene& scene() { return *scene_; }
  engine::Backend& backend() { return *backend_; }
  engine::EventSystem& events() { return events_; }
  int framesRun() const { return frame_; }
  const Autopilot* autopilot() const { return autopilot_.get(); }
  const std::string& dataDir() const { return dataDir_; }
  const Options& options() const { return options_; }
  // What --summary writes at exit, as of now.
  nlohmann::json Summary() const;

 private:
  // A window (or offscreen GL) when one can open, else headless.
  std::unique_ptr<engine::Backend> MakeBackend();
  void WireFrameStages();
  // Reads the input script, checks its header against the options and takes what it
  // says; false (with the error logged) when the script is malformed or contradicted.
  bool LoadInput();
  // The wall clock of a recorded or replayed run, and the recorder; false when the
  // recording cannot be written.
  bool StartRecording(uint64_t seed);
  // Whether the leaderboard service will be on and may send this process's runs.
  bool SubmitsRuns() const;
  // A start that failed: undoes what it set up (see TearDown) and returns the status, so a
  // later session in the same process starts clean.
  int Fail(int status);
  // Everything a start sets up but the preferences: the scene and its unspawned roots, the
  // local ad network, the template cache, the sound device, the backend, the recorder, the
  // autopilot, a replay's clock and the settings it overrode.
  void TearDown();
  // The content fingerprint, worked out once.
  const std::string& Fingerprint();
  // After a frame: its digest written when a second of game time has passed, and checked
  // when the replayed recording has one; false once the replay has diverged.
  bool CheckDigest();
  // Before the frame's pause and resume reach the game: a recording's "clock" line set on the
  // run's clock, or, while the player plays, the wall clock taken up again (and recorded) after
  // a pause or once the game's time has fallen behind it.
  void SyncClock();
  void Diverged(int frame, const std::string& recorded, const std::string& replayed);

  Options options_;
  engine::EventSystem events_;
  std::string dataDir_;
  std::unique_ptr<engine::Backend> backend_;
  std::unique_ptr<engine::Scene> scene_;
  std::shared_ptr<engine::LogSink> logFile_;
  std::unique_ptr<engine::InputRecorder> recorder_;
  std::unique_ptr<Autopilot> autopilot_;
  std::unique_ptr<LeaderboardRuns> leaderboardRuns_;
  std::function<void(int)> inputSource_;
  bool ownsClock_ = false;
  RunClock* runClock_ = nullptr;  // the installed clock of a recorded or replayed run
  // While a recorded run is played: the clock it replaced, the one the player's world keeps.
  std::unique_ptr<engine::WallClock> realClock_;
  // The settings this session set over the command line's and the script's, with what each
  // key held before (nothing, or another override), to put back when it ends.
  std::vector<std::pair<std::string, std::optional<std::string>>> priorSettings_;
  // Loaded, not yet in the world, between Prepare and Begin; and the seed chosen there.
  std::vector<engine::GameObject*> roots_;
  uint64_t seed_ = 0;
  int frame_ = 0;
  // For each frame, where its start fell in the sound output (sample frames mixed so far);
  // kept for the summary while a device mixes, so a recording can be lined up with the frames.
  std::vector<int64_t> audioFrames_;
  bool stopped_ = false;
  bool outputFailed_ = false;
  std::string fingerprint_;
  float nextDigest_ = 1.0f;  // game time of the next digest line
  int digestsChecked_ = 0;
  bool endChecked_ = false;
  bool diverged_ = false;
};

}  // namespace aerolune
