// The frame loop in the browser: the page's animation frames drive GameSession's step; a
// hidden tab pauses the game at once and a shown one resumes it; the remote configuration is
// fetched before the scene enters, and again before a resume that the game will refetch on,
// so the game sees it as the desktop's blocking request would give it. A start or a frame that
// fails shows its first error line on the page and stops. The page reads the run summary
// through window.aerolune.summary(), and hands the game the safe area, the back button and a
// hand-over of the store to another tab.
// Relies on GameSession, emscripten's main loop and html5 events, BrowserFetchClient and
// ParseHelper for the configuration request and its refetch rule.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "app/Application.h"
#include "app/GameSession.h"
#include "engine/audio/Audio.h"
#include "engine/content/ContentError.h"
#include "engine/core/Time.h"
#include "engine/platform/BrowserFetchClient.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "services/ParseHelper.h"
#include "services/ThirdPartyHelper.h"

namespace aerolune {

namespace {

constexpr float kFixedDtDefault = 1.0f / 60.0f;

// The first error line of the run: what the page shows when the game cannot go on.
class FirstError : public engine::LogSink {
 public:
  void Write(engine::LogLevel level, std::string_view text) override {
    if (level == engine::LogLevel::Error && line.empty()) line = text;
  }
  std::string line;
};

struct BrowserRun {
  GameSession session;
  std::shared_ptr<FirstError> firstError = std::make_shared<FirstError>();
  bool fixedStep = false;
  float fixedDt = kFixedDtDefault;
  double startedMs = 0, lastMs = 0;
  // What the last frame showed, for the phone's buzz on a change.
  int centrePasses = 0;
  bool crashed = false;
  bool hidden = false, waiting = false, ended = false;
  std::string summary;
};

// The page's one run, made by RunApplication; it lives as long as the page, since the
// browser, not a loop of ours, calls its frames.
std::unique_ptr<BrowserRun>& Current() {
  static std::unique_ptr<BrowserRun> current;
  return current;
}

// clang-format off
EM_JS(void, aerolune_page_ended, (), {
  if (Module.aeroluneEnded) Module.aeroluneEnded();
});

EM_JS(void, aerolune_page_error, (const char* message), {
  Module.aeroluneFail(UTF8ToString(message));
});

EM_JS(void, aerolune_vibrate, (int ms), {
  if (Module.aeroluneVibrate) Module.aeroluneVibrate(ms);
});
// clang-format on

// The request ParseHelper makes as it wakes, built by ParseHelper itself.
void FetchRemoteConfig(std::function<void()> then) {
  const auto request = ParseHelper::BuildConfigRequest();
  if (!request) {
    then();
    return;
  }
  engine::BrowserFetchClient::Prefetch(request->url, request->headers, std::move(then));
}

// The run is over: the final summary is kept for the page, the session is torn down (its quit
// notices save what they save) and the browser stops calling.
void End(BrowserRun& run) {
  if (run.ended) return;
  run.summary = run.session.Summary().dump();
  run.session.Stop();
  run.ended = true;
  emscripten_cancel_main_loop();
  aerolune_page_ended();
}

// As the desktop loop: the game cannot go on, so the page says why in one line and stops.
void Fail(BrowserRun& run, const std::string& fallback) {
  const std::string line = run.firstError->line.empty() ? fallback : run.firstError->line;
  End(run);
  aerolune_page_error(line.c_str());
}

// A short buzz for a centre ring pass and a longer one for a crash, where the phone has it
// and the player has not turned it off (the page decides). It is what the frame showed, read
// after it, so nothing of it reaches the game's input or a recording.
constexpr int kCentrePulseMs = 15;
constexpr int kCrashPulseMs = 120;

void Buzz(BrowserRun& run) {
  const GameManager* gm = GameManager::instance.Get();
  if (!gm) return;
  if (gm->centrePasses > run.centrePasses) aerolune_vibrate(kCentrePulseMs);
  run.centrePasses = gm->centrePasses;
  const PlayerController* player = gm->playerController.Get();
  const bool crashed = player && player->playerState == PlayerState::Dead;
  if (crashed && !run.crashed) aerolune_vibrate(kCrashPulseMs);
  run.crashed = crashed;
}

void Step(void*) {
  BrowserRun& run = *Current();
  if (run.waiting || run.hidden || run.ended) return;
  const double now = emscripten_get_now();
  engine::Time::SetRealtime(static_cast<float>((now - run.startedMs) / 1000.0));
  const float dt = run.fixedStep ? run.fixedDt : static_cast<float>((now - run.lastMs) / 1000.0);
  run.lastMs = now;
  const auto& frames = run.session.options().frames;
  try {
    if (!run.session.Frame(dt, !run.fixedStep) || (frames && run.session.framesRun() >= *frames))
      End(run);
    else
      Buzz(run);
  } catch (const engine::ContentError& e) {
    // Content first used in a frame (a shader compiled, a font opened) fails like start-up.
    engine::Log::Error(e.what());
    Fail(run, e.what());
  }
}

void SetPaused(bool paused) {
  BrowserRun& run = *Current();
  engine::Audio::SetPaused(paused);
  run.session.scene().BroadcastApplicationPause(paused);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  BrowserRun& run = *Current();
  if (run.ended || static_cast<bool>(e->hidden) == run.hidden) return EM_FALSE;
  run.hidden = e->hidden;
  if (run.hidden) {
    SetPaused(true);
    return EM_FALSE;
  }
  auto resume = [&run] {
    run.waiting = false;
    // The time away is no frame of the game's.
    run.lastMs = emscripten_get_now();
    SetPaused(false);
  };
  // The game's own rule decides, before the resume that would ask for the answer.
  const ThirdPartyHelper* services = ThirdPartyHelper::instance.Get();
  const ParseHelper* config = services ? services->parseHelper() : nullptr;
  if (config && config->RefetchDue()) {
    run.waiting = true;
    FetchRemoteConfig(resume);
  } else {
    resume();
  }
  return EM_FALSE;
}

void BeginLoop() {
  BrowserRun& run = *Current();
  if (run.session.Begin() != 0) {
    Fail(run, "The game could not start; the console says why.");
    return;
  }
  run.startedMs = run.lastMs = emscripten_get_now();
  run.waiting = false;
  // After the window exists, so this replaces SDL's own visibility listener (which only
  // queues window events the hidden page would not read until it is shown again).
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_main_loop_arg(Step, nullptr, 0, EM_FALSE);
}

}  // namespace

int RunApplication(const Options& o) {
  Current() = std::make_unique<BrowserRun>();
  BrowserRun& run = *Current();
  engine::Log::AddSink(run.firstError);
  if (const int status = run.session.Prepare(o)) {
    Fail(run, "The game could not load its content; the console says why.");
    return status;
  }
  run.fixedStep = o.dt.has_value();
  run.fixedDt = o.dt.value_or(kFixedDtDefault);
  run.waiting = true;
  FetchRemoteConfig(BeginLoop);
  return 0;
}

}  // namespace aerolune

// window.aerolune.summary() parses this: the --summary object, live while the game runs and
// final once it has ended.
// window.aerolune.element(path): where the active UI element whose path ends so is, in the
// canvas's pixels (top left origin), or null; lets a test or a player's report point at it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* aerolune_element(const char* path) {
  const auto& run = aerolune::Current();
  static std::string answer;
  answer = "null";
  if (!run || run->ended) return answer.c_str();
  if (const engine::RectTransform* rt =
          run->session.events().FindByPath(run->session.scene(), path)) {
    const engine::UIRect r = rt->screenRect();
    answer =
        nlohmann::json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}.dump();
  }
  return answer.c_str();
}

// The browser's back button, as the page hears it. On the main menu, the app's home, there is
// nothing to go back to inside the game, so the page is left (0), as a phone app closes there.
// Anywhere else it is the phone's back key (1), which SDL and the game know as Escape, pressed
// and let go within the next frame, and the game's own rules say what it does.
extern "C" EMSCRIPTEN_KEEPALIVE int aerolune_back_key() {
  const auto& run = aerolune::Current();
  if (!run || run->ended) return 0;
  if (run->session.Summary().value("screen", "") == "Main Menu") return 0;
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
  }
  return 1;
}

// Another tab is taking the store over: the session ends here as it would on quitting (its
// quit notices save), and the page writes the store back before it lets go.
extern "C" EMSCRIPTEN_KEEPALIVE void aerolune_stop() {
  if (const auto& run = aerolune::Current()) aerolune::End(*run);
}

// The page's safe-area insets, in the canvas's pixels, whenever the window turns or resizes.
extern "C" EMSCRIPTEN_KEEPALIVE void aerolune_safe_area(float left, float top, float right,
                                                        float bottom) {
  engine::Canvas::SetSafeArea({left, top, right, bottom});
}

// Frames run so far: cheap enough for the page to read every animation frame.
extern "C" EMSCRIPTEN_KEEPALIVE int aerolune_frames() {
  const auto& run = aerolune::Current();
  return run ? run->session.framesRun() : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* aerolune_summary() {
  const auto& run = aerolune::Current();
  if (!run) return "{}";
  if (!run->ended) run->summary = run->session.Summary().dump();
  return run->summary.c_str();
}
