// Joins the run to the leaderboard service: tells the service what this process may send,
// turns the main menu's leaderboards button on, and hands each finished run (a game over not
// followed by a revive) with its recording to the service.
// Relies on GameManager's run signals, the session's input recorder and LeaderboardService.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Signal.h"
#include "engine/input/InputRecorder.h"
#include "rules/Leaderboard.h"

namespace aerolune {

class LeaderboardRuns {
 public:
  struct Context {
    bool replaying = false;  // the input comes from a script (--input)
    bool autopilot = false;
    bool development = false;  // the development aids are on
    // The recorder of the whole process, kept in memory; null when runs are not sent.
    const engine::InputRecorder* recorder = nullptr;
    // What the leaderboards button opens.
    std::function<void()> openScreen;
  };

  // Only while the service is on (LeaderboardService::instance enabled) and the scene is in
  // the world.
  explicit LeaderboardRuns(Context context);

  // After each frame (its lines recorded); frame is the number of frames run so far.
  void FrameEnded(int frame);
  // The process ends: a run over but not restarted waits for the next start.
  void Quit();

  // Whether the service may send runs of this process, and why not.
  static std::optional<std::string> WhyNotSubmitted(bool replaying, bool autopilot,
                                                    bool development);

 private:
  void RunStarted();

  Context context_;
  bool submitting_ = false;
  bool buttonWired_ = false;
  std::string notSubmittedWhy_;
  bool debugRun_ = false;
  bool toldWhy_ = false;
  bool overThisFrame_ = false;
  std::optional<UnsentRun> ended_;  // the run over, until a revive or a restart decides
  engine::ScopedConnection started_, over_, revived_, restarted_;
};

}  // namespace aerolune
