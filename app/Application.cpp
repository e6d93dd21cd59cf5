// The executable's frame loop around a game session: fixed or wall-clock
// frame durations, the frame limit, and the exit status.
// Relies on GameSession.
#include "app/Application.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "app/GameSession.h"
#include "app/StopSignals.h"
#include "engine/content/ContentError.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace aerolune {

namespace {
constexpr float kHeadlessDt = 1.0f / 60.0f;
}

int RunApplication(const Options& o) {
  // Before start-up, so a signal during a slow start is noted too, and before the window's
  // library, which leaves handlers already set alone.
  const StopSignals signals;
  GameSession session;
  if (const int status = session.Start(o)) return status;

  // Headless runs and --dt replay exactly; a window follows the wall clock.
  const bool fixedStep = o.dt.has_value() || o.headless;
  const float fixedDt = o.dt.value_or(kHeadlessDt);
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  auto last = started;
  // A headless replay without --frames runs to its script's last event.
  std::optional<int> frames = o.frames;
  if (!frames && o.headless) {
    const engine::InputScript& script = engine::Input::script();
    frames = script.cutShort() ? script.wholeFrames() : script.lastFrame() + 1;
  }
  // Sound plays on the wall clock, so a window never lets fixed steps run ahead of it: clip
  // ends would be seen before the mixer reaches them. Each step waits for its time after the
  // last; after a slow frame the steps do not rush to catch up.
  const bool paced = fixedStep && session.backend().hasWindow();
  const auto step =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(fixedDt));
  auto due = started;
  while (!frames || session.framesRun() < *frames) {
    if (signals.received()) break;
    if (paced) {
      std::this_thread::sleep_until(due);
      due = std::max(due, Clock::now()) + step;
    }
    const auto now = Clock::now();
    engine::Time::SetRealtime(std::chrono::duration<float>(now - started).count());
    const float dt = fixedStep ? fixedDt : std::chrono::duration<float>(now - last).count();
    last = now;
    try {
      if (!session.Frame(dt, !fixedStep)) break;
    } catch (const engine::ContentError& e) {
      // Content first used in a frame (a shader compiled, a font opened) fails like start-up.
      engine::Log::Error(e.what());
      session.Stop();
      return 1;
    }
  }
  // A signal ends the run as a quit does: preferences committed, recording and summary written.
  session.Stop();
  if (const int signal = signals.received()) {
    engine::Log::Infof("Stopped by signal {} at frame {}", signal, session.framesRun());
    return StopSignals::ExitStatus(signal);
  }
  return session.outputFailed() || session.diverged() ? 1 : 0;
}

}  // namespace aerolune
