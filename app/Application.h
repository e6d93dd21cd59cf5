// The game's start-up, frame loop and shut-down, in that order: settings,
// content, preferences, the scene, then frames until done.
// Relies on the engine modules and the game's component registration.
#pragma once

#include <memory>

#include "app/CommandLine.h"

namespace aerolune {

// Runs the game and returns the process exit status: 0 on a normal end, 1 when content fails
// to load at start-up or an asked-for output cannot be written, 2 for bad input, and 128 + N
// when signal N (SIGINT, SIGTERM) stopped the run.
int RunApplication(const Options& options);

}  // namespace aerolune
