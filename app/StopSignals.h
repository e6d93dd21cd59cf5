// SIGINT and SIGTERM as a request to stop: the frame loop sees it at the end of a frame and
// shuts down as a quit would. Relies on POSIX sigaction; the desktop frame loop only.
#pragma once

#include <csignal>

namespace aerolune {

// Installs the handlers for its lifetime and puts the previous ones back after. A second
// signal of the same kind ends the process at once, for a run that no longer reaches the end of
// its frames.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop, or 0.
  int received() const;
  // The exit status that tells a caller which signal ended the run, as a shell reports it.
  static int ExitStatus(int signal) { return 128 + signal; }

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

}  // namespace aerolune
