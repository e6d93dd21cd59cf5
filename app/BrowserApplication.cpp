// The frame loop in the browser: the page's animation frames drive GameSession's step; a
// hidden tab pauses the game at once and a shown one resumes it; the remote configuration is
// fetched before the scene enters, and again before a resume after a long absence, so the
// game sees it as the desktop's blocking request would give it. The page reads the run
// summary through window.aerolune.summary().
// Relies on GameSession, emscripten's main loop and html5 events, BrowserFetchClient.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "app/Application.h"
#include "app/GameSession.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/platform/BrowserFetchClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/ui/RectTransform.h"
#include "services/ParseHelper.h"

namespace aerolune {

namespace {

constexpr float kFixedDtDefault = 1.0f / 60.0f;

struct BrowserRun {
  GameSession session;
  bool fixedStep = false;
  float fixedDt = kFixedDtDefault;
  double startedMs = 0, lastMs = 0;
  bool hidden = false, waiting = false, ended = false;
  double hiddenAtMs = 0;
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
// clang-format on

// The configuration request ParseHelper makes as it wakes, with the same address and header.
void FetchRemoteConfig(std::function<void()> then) {
  std::string server = engine::Settings::Instance().GetString("config.server", "");
  while (!server.empty() && server.back() == '/') server.pop_back();
  if (server.empty()) {
    then();
    return;
  }
  const std::string appId = engine::Settings::Instance().GetString("config.appId", "");
  engine::BrowserFetchClient::Prefetch(server + ParseHelper::kConfigPath,
                                       {{ParseHelper::kAppIdHeader, appId}}, std::move(then));
}

void Step(void*) {
  BrowserRun& run = *Current();
  if (run.waiting || run.hidden || run.ended) return;
  const double now = emscripten_get_now();
  engine::Time::SetRealtime(static_cast<float>((now - run.startedMs) / 1000.0));
  const float dt = run.fixedStep ? run.fixedDt : static_cast<float>((now - run.lastMs) / 1000.0);
  run.lastMs = now;
  const auto& frames = run.session.options().frames;
  if (!run.session.Frame(dt, !run.fixedStep) || (frames && run.session.framesRun() >= *frames)) {
    run.summary = run.session.Summary().dump();
    run.session.Stop();
    run.ended = true;
    emscripten_cancel_main_loop();
    aerolune_page_ended();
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
    run.hiddenAtMs = emscripten_get_now();
    SetPaused(true);
    return EM_FALSE;
  }
  const double awayHours = (emscripten_get_now() - run.hiddenAtMs) / 3.6e6;
  auto resume = [&run] {
    run.waiting = false;
    // The time away is no frame of the game's.
    run.lastMs = emscripten_get_now();
    SetPaused(false);
  };
  if (awayHours >= ParseHelper::kRefetchAfterHours * 0.5) {
    run.waiting = true;
    FetchRemoteConfig(resume);
  } else {
    resume();
  }
  return EM_FALSE;
}

void BeginLoop() {
  BrowserRun& run = *Current();
  run.session.Begin();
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
  if (const int status = run.session.Prepare(o)) return status;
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

// The browser's back button, as the page hears it: the phone's back key, which SDL and the
// game know as Escape, pressed and let go within the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void aerolune_back_key() {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* aerolune_summary() {
  const auto& run = aerolune::Current();
  if (!run) return "{}";
  if (!run->ended) run->summary = run->session.Summary().dump();
  return run->summary.c_str();
}
