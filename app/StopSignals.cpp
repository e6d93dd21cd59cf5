// The stop-signal handlers: they only note the signal, the one thing a handler may safely do;
// everything else happens in the frame loop. Relies on sigaction.
#include "app/StopSignals.h"

#include <utility>

namespace aerolune {

namespace {
// A handler can reach nothing but a static; this one is written there and read by the loop.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signal) {
  stopSignal = signal;
}
}  // namespace

StopSignals::StopSignals() {
  stopSignal = 0;
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  // The first signal of a kind is noted; the next one acts as if no handler were there. Calls
  // it lands in (a write, a wait on the network) carry on rather than fail with EINTR.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  // A signal the caller chose to ignore (a run started in the background by a shell) stays
  // ignored, as the convention for such runs has it.
  for (auto [signal, previous] : {std::pair{SIGINT, &previousInt_}, {SIGTERM, &previousTerm_}}) {
    sigaction(signal, nullptr, previous);
    if (previous->sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &previousInt_, nullptr);
  sigaction(SIGTERM, &previousTerm_, nullptr);
}

int StopSignals::received() const {
  return stopSignal;
}

}  // namespace aerolune
