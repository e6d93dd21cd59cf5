// The executable's frame loop around a game session: fixed or wall-clock
// frame durations, the frame limit, and the exit status.
// Relies on GameSession.
#include "app/Application.h"

#include <chrono>
#include <optional>

#include "app/GameSession.h"
#include "engine/content/ContentError.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace aerolune {

namespace {
constexpr float kHeadlessDt = 1.0f / 60.0f;
}

int RunApplication(const Options& o) {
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
  if (!frames && o.headless) frames = engine::Input::script().lastFrame() + 1;
  while (!frames || session.framesRun() < *frames) {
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
  session.Stop();
  return session.summaryFailed() ? 1 : 0;
}

}  // namespace aerolune
