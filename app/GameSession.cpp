// One run of the game from start-up to shut-down, frame by frame.
// Relies on the engine modules, the game's registration and the backends.
#include "app/GameSession.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "app/LanguageChoice.h"
#include "app/Registration.h"
#include "app/Replay.h"
#include "app/RunSummary.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/android/DesktopAndroidHelper.h"
#include "engine/audio/Audio.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFingerprint.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AsyncHttps.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PreferredLocales.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WallClock.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WindowBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Localization.h"
#include "game/GameManager.h"
#include "game/RequiredResources.h"
#include "game/RunDigest.h"
#include "rules/SavedKeys.h"
#include "services/LeaderboardService.h"
#include "ui/UIManager.h"

namespace aerolune {

namespace fs = std::filesystem;

namespace {

// The shortest frame --dt allows.
constexpr float kShortestFrame = 1e-6f;
// How far the game's clock may fall behind the wall's (long frames clamped) before it is set.
constexpr std::chrono::milliseconds kClockDrift{1000};

// Parses and checks every template once, so a broken one stops the game before any
// component has run or written a preference; each is built when the game first uses it.
void PreloadTemplates(const std::string& folder) {
  const fs::path root = fs::path(engine::Resources::Root());
  std::error_code ec;
  if (!fs::is_directory(root / folder, ec)) return;
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root / folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::string rel = fs::relative(entry.path(), root).generic_string();
    paths.push_back(rel.substr(0, rel.size() - 5));
  }
  std::sort(paths.begin(), paths.end());
  for (const std::string& p : paths) engine::Resources::Load<engine::Prefab>(p);
}

// The local ad network plays where its ads can be seen and closed: with a window ("auto", the
// default). Headless runs, and the tests built on them, keep the silent SDK unless the setting
// ads.network asks for "local"; "none" keeps it everywhere.
void InstallLocalAdNetwork(bool hasWindow) {
  const std::string choice = engine::Settings::Instance().GetString("ads.network", "auto");
  if (choice != "local" && !(choice == "auto" && hasWindow)) return;
  engine::AdSdk::SetInstance(std::make_unique<engine::LocalAdNetwork>());
  // The desktop Android helper serves its reward requests with the same network's videos.
  engine::DesktopAndroidHelper::SetRewardServer(
      [](const std::string& key, std::function<void()> answer) {
        if (engine::LocalAdNetwork* network = engine::LocalAdNetwork::Current())
          network->ServeHelperReward(key, std::move(answer));
      });
}

void RemoveLocalAdNetwork() {
  if (!engine::LocalAdNetwork::Current()) return;
  engine::DesktopAndroidHelper::SetRewardServer({});
  engine::AdSdk::SetInstance(nullptr);
}

bool WriteSummary(const std::string& path, const nlohmann::json& summary) {
  errno = 0;
  std::ofstream out(path);
  if (out) out << summary.dump(2) << "\n";
  if (out) out.close();
  if (out) return true;
  engine::Log::Errorf("Cannot write the summary to {}: {}", path,
                      errno ? std::strerror(errno) : "write failed");
  return false;
}

// Why a file cannot be made at `path` (the reason), or "" when one can; a file made only to
// find out is removed again, one that was there is left as it was.
std::string FileWriteProblem(const std::string& path) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  const bool existed = fs::exists(path, ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  if (!existed) fs::remove(path, ec);
  return "";
}

// Every picture the command line asks for must have somewhere to go: a path that cannot take a
// file stops the run before it starts rather than after the frames it was waiting for.
bool ScreenshotsCanBeWritten(const std::vector<Screenshot>& shots) {
  bool ok = true;
  for (const Screenshot& shot : shots) {
    if (const std::string why = FileWriteProblem(shot.path); !why.empty()) {
      engine::Log::Errorf("Cannot write the screenshot of frame {} to {}: {}", shot.frame,
                          shot.path, why);
      ok = false;
    }
  }
  return ok;
}

}  // namespace

std::unique_ptr<engine::Backend> GameSession::MakeBackend() {
  engine::BackendOptions bo;
  bo.width = options_.windowWidth;
  bo.height = options_.windowHeight;
  bo.headless = options_.headless;
  if (!options_.headless) {
    engine::WindowCallbacks callbacks;
    callbacks.onEvent = [](const SDL_Event& e) { engine::Input::HandleSdlEvent(e); };
    // Focus pauses go through the input layer like scripted ones, so a recording keeps them.
    callbacks.onPause = [](bool paused) { engine::Input::NotifyPause(paused); };
    callbacks.buildUI = [this](engine::UIDrawList& list) {
      engine::Canvas::BuildFrame(*scene_, backend_->width(), backend_->height(), list);
    };
    const std::string shots = (fs::path(dataDir_) / "screenshots").string();
    callbacks.screenshotPath = [shots] {
      std::error_code ec;
      fs::create_directories(shots, ec);
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      return (fs::path(shots) /
              ("aerolune-" +
               std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
               ".png"))
          .string();
    };
    // Linked shader programs are kept beside the player's data, so a later start loads them.
    const std::string programs = (fs::path(dataDir_) / "programs").string();
    if (auto window = engine::WindowBackend::Create(bo, std::move(callbacks), programs))
      return window;
    engine::Log::Info("No window could open: running headless");
  }
  return engine::MakeHeadlessBackend(bo);
}

void GameSession::WireFrameStages() {
  engine::PhysicsWorld::Attach(*scene_);
  engine::Audio::Attach(*scene_);
  events_.SetTapSink([](glm::vec2 p) { engine::Input::SimulateTap(p); });
  // The UI hears the pointer before the game's Update reads it.
  scene_->AddHook(engine::FrameStage::Events, [this] {
    const int w = backend_->width(), h = backend_->height();
    engine::Canvas::LayoutAll(*scene_, w, h);
    for (const std::string& path : engine::Input::scriptedClicks())
      events_.ClickPath(*scene_, path);
    using engine::Input;
    using engine::Key;
    engine::TypingState typing;
    typing.text = Input::inputString();
    typing.composition = Input::compositionString();
    typing.compositionChanged = true;
    typing.backspace = Input::GetKeyDown(Key::Backspace);
    typing.submit = Input::GetKeyDown(Key::Return);
    typing.cancel = Input::GetKeyDown(Key::Escape);
    // A field that took this frame's Enter or Escape keeps the game from also acting on it.
    const bool typingBefore = events_.focusedField() != nullptr;
    events_.Process(*scene_,
                    {Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                     Input::GetMouseButtonUp(0), Input::mousePosition()},
                    typing);
    Input::SetTextEntry(typingBefore || events_.focusedField() != nullptr);
  });
}

GameSession::~GameSession() {
  Stop();
  if (logFile_) engine::Log::RemoveSink(logFile_);
}

nlohmann::json GameSession::Summary() const {
  nlohmann::json summary;
  summary["frames"] = frame_;
  if (!audioFrames_.empty()) summary["audioFrames"] = audioFrames_;
  summary["time"] = engine::Time::time();
  summary["errors"] = engine::Log::ErrorCount();
  // Every run with a window reports them; zeros until a second picture was shown.
  if (const engine::FrameTimes* times = backend_ ? backend_->frameTimes() : nullptr) {
    const engine::FrameTimes::Figures f = times->figures().value_or(engine::FrameTimes::Figures{});
    summary["frameTimes"] = {{"median", f.medianMs},
                             {"p95", f.p95Ms},
                             {"p99", f.p99Ms},
                             {"max", f.maxMs},
                             {"frames", f.frames}};
  }
  AddRunSummary(summary);
  // The date the run's clock reads at the end, which a replay must read alike.
  if (runClock_) summary["clock"] = runClock_->NowMs();
  if (autopilot_) summary["autopilot"] = autopilot_->Summary();
  // What the replay of a recording proved: how many digests matched, whether the end line
  // was reached and matched, and whether the recording was whole.
  if (IsRecording(engine::Input::script()))
    summary["replay"] = {{"digests", digestsChecked_},
                         {"end", endChecked_},
                         {"cutShort", engine::Input::script().cutShort()},
                         {"diverged", diverged_}};
  return summary;
}

namespace {

// A setting given by name that nothing reads would silently change nothing, and a safe area
// that does not parse would be dropped just as silently: both stop the start.
bool CheckSettings(const Options& o) {
  auto& settings = engine::Settings::Instance();
  for (const auto& [key, value] : o.settings) {
    if (settings.Known(key)) continue;
    std::string known;
    for (const std::string& k : settings.KnownKeys()) known += (known.empty() ? "" : ", ") + k;
    engine::Log::Errorf("Unknown setting '{}' in --setting {}={}; the settings are: {}", key, key,
                        value, known);
    return false;
  }
  const std::string safeArea = settings.GetString(kSafeAreaSetting, "0,0,0,0");
  const auto insets = engine::Canvas::ParseSafeArea(safeArea);
  if (!insets) {
    engine::Log::Errorf(
        "Setting {}: '{}' is not four insets in pixels, left,top,right,bottom (such as "
        "0,90,0,40)",
        kSafeAreaSetting, safeArea);
    return false;
  }
  engine::Canvas::SetSafeArea(*insets);
  // "auto" is the device's own; a replay names the platform its run was played on.
  const std::string platform = settings.GetString(kPlatformSetting, "auto");
  if (platform == "auto") {
    engine::Input::SetPlatformOverride(std::nullopt);
  } else if (const auto named = engine::ParsePlatform(platform)) {
    engine::Input::SetPlatformOverride(named);
  } else {
    engine::Log::Errorf("Setting {}: '{}' is not auto, android, iphone, desktop or other",
                        kPlatformSetting, platform);
    return false;
  }
  return true;
}

}  // namespace

int GameSession::Start(const Options& o) {
  if (const int status = Prepare(o)) return status;
  return Begin();
}

int GameSession::Prepare(const Options& o) {
  options_ = o;
  dataDir_ = o.dataDir.empty() ? engine::DefaultDataDir() : o.dataDir;
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  engine::Log::ResetErrorCount();
  logFile_ = engine::Log::AddFileSink((fs::path(dataDir_) / "aerolune.log").string());
  if (!logFile_) engine::Log::Errorf("Cannot open the log file in {}", dataDir_);

  engine::Input::Reset();
  if (!LoadInput() || !ScreenshotsCanBeWritten(o.screenshots)) {
    return Fail(2);
  }
  const engine::ScriptHeader& header = engine::Input::script().header();

  auto& settings = engine::Settings::Instance();
  // Development aids are on in development builds unless content or the command line says
  // otherwise.
  settings.SetBuildDefault("development", AEROLUNE_DEVELOPMENT ? "true" : "false");
  try {
    settings.LoadFolder((fs::path(engine::Resources::Root()) / "Settings").string());
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return Fail(1);
  }
  settings.ApplyEnvironment();
  try {
    CheckEnvironmentSettings(engine::Input::script(), settings.FromEnvironment());
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return Fail(2);
  }
  // Each value this session sets is taken back when it ends, whatever was there before.
  auto set = [&](const std::string& key, const std::string& value) {
    priorSettings_.emplace_back(key, settings.GetOverride(key));
    settings.Set(key, value);
  };
  for (const auto& s : header.settings) set(s.value.first, s.value.second);
  for (const auto& [key, value] : o.settings) set(key, value);
  if (!CheckSettings(o)) return Fail(2);

  const uint64_t seed =
      o.seed ? *o.seed
      : header.seed
          ? header.seed->value
          : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  engine::Random::Shared().Seed(seed);
  seed_ = seed;
  if (header.clock) {
    auto clock = std::make_unique<RunClock>(header.clock->value.first, header.clock->value.second);
    runClock_ = clock.get();
    engine::WallClock::SetInstance(std::move(clock));
    ownsClock_ = true;
  }

  RegisterEverything();
  engine::Time::Reset();
  nextDigest_ = 1.0f;
  digestsChecked_ = 0;
  endChecked_ = diverged_ = false;

  try {
    // A window compiles its shaders and loads their sources as it is made.
    backend_ = MakeBackend();
  } catch (const engine::ContentError& e) {
    engine::Log::Error(e.what());
    return Fail(1);
  }
  engine::Input::SetScreenSize(backend_->width(), backend_->height());
  engine::Audio::Open(!backend_->hasWindow() && o.headless);
  InstallLocalAdNetwork(backend_->hasWindow());

  scene_ = std::make_unique<engine::Scene>();
  WireFrameStages();
  engine::SceneFile file;
  try {
    engine::Localization::Instance().Load("Strings");
    PreloadTemplates("Prefabs");
    // Fonts are otherwise opened at the first text drawn, which a headless run never does.
    engine::Resources::LoadAll<engine::Font>("Fonts");
    file = engine::LoadScene(*scene_, "Scenes/Main", false);
    engine::RenderSettings::Instance().Load(file.renderSettings, "content/Scenes/Main.json");
    auto missing = MissingRequiredResources();
    // Every label draws with it: without it a headless run would pass and a window would show
    // no text at all.
    if (!engine::Resources::TryLoad<engine::Font>(engine::Font::kDefaultPath))
      missing.push_back(engine::Font::kDefaultPath);
    if (!missing.empty()) {
      for (const std::string& path : missing)
        engine::Log::Errorf("Required resource missing: {}", path);
      return Fail(1);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return Fail(1);
  }

  roots_ = std::move(file.roots);
  return 0;
}

int GameSession::Begin() {
  // Only now may anything touch the player's saved data. A store an earlier session of this
  // process left behind gives its folder up first, or it would find its own folder in use.
  engine::Preferences::SetInstance(nullptr);
  engine::Preferences::SetInstance(engine::Preferences::Open(dataDir_));
  try {
    ApplyRecordedPreferences(engine::Input::script(), engine::Preferences::Instance());
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return Fail(2);
  }
  auto& texts = engine::Localization::Instance();
  texts.SetLanguage(ChooseLanguage(
      {engine::Settings::Instance().GetString("ui.language", ""),
       engine::Preferences::Instance().GetString(saved::kLanguage.name, saved::kLanguage.fallback),
       engine::PreferredLocales()},
      texts.languages()));
  // A run the leaderboard may receive is recorded from the start of the process, in memory.
  if ((!options_.recordFile.empty() || SubmitsRuns()) && !StartRecording(seed_)) {
    return Fail(2);
  }
  if (options_.autopilot) autopilot_ = std::make_unique<Autopilot>(events_);
  scene_->Spawn(roots_);
  roots_ = {};
  if (LeaderboardService* service = LeaderboardService::instance.Get();
      service && service->isOn()) {
    LeaderboardRuns::Context c;
    c.replaying = !options_.inputFile.empty();
    c.autopilot = options_.autopilot;
    c.development = engine::Settings::Instance().GetBool("development", false);
    c.recorder = SubmitsRuns() ? recorder_.get() : nullptr;
    c.openScreen = [] {
      const GameManager* gm = GameManager::instance.Get();
      if (UIManager* ui = gm ? engine::RefCast<UIManager>(gm->uiManager).Get() : nullptr)
        ui->OpenLeaderboard();
    };
    leaderboardRuns_ = std::make_unique<LeaderboardRuns>(std::move(c));
  }
  return 0;
}

bool GameSession::Frame(float dt, bool clampDt) {
  if (!scene_ || stopped_) return false;
  if (frame_ >= engine::InputScript::kLastFrame) {
    // A script could not name the next frame; a run this long (over a year at 60 Hz) ends.
    engine::Log::Infof("The run ends at frame {}, the last a recording can name", frame_);
    return false;
  }
  if (!options_.summaryPath.empty()) {
    if (const int64_t mixed = engine::Audio::MixedFrames(); mixed >= 0) {
      if (audioFrames_.empty()) audioFrames_.reserve(1u << 16);
      audioFrames_.resize(static_cast<size_t>(frame_), mixed);
      audioFrames_.push_back(mixed);
    }
  }
  if (const auto scripted = engine::Input::script().FrameTimeAt(frame_)) {
    dt = *scripted;
    clampDt = false;
  }
  // Clamped here rather than in the scene, so that a recording keeps the duration the game ran.
  // A frame of no time (two frames on one clock tick) counts as the shortest --dt allows, so
  // that every recorded duration is one a replay accepts.
  if (clampDt) dt = std::clamp(dt, kShortestFrame, engine::Time::maximumDeltaTime());
  dt = std::max(dt, 0.0f);
  if (recorder_) recorder_->FrameTime(frame_, dt);
  engine::Input::BeginFrame();
  engine::Input::ApplyScript(frame_);
  if (!backend_->PumpEvents(*scene_)) return false;
  if (autopilot_) autopilot_->Feed(*scene_);
  if (inputSource_) inputSource_(frame_);
  SyncClock();
  if (auto paused = engine::Input::scriptedPause()) {
    engine::Audio::SetPaused(*paused);
    scene_->BroadcastApplicationPause(*paused);
  }
  if (engine::Input::quitRequested()) return false;
  // Answers of the background requests reach their callbacks on this thread, before the frame.
  engine::AsyncHttps::Instance().Poll();
  scene_->Frame(dt, false);
  backend_->Render(*scene_);
  for (const Screenshot& shot : options_.screenshots) {
    if (shot.frame != frame_) continue;
    if (!backend_->hasWindow()) {
      engine::Log::Errorf("Screenshot of frame {} needs a window or offscreen GL", frame_);
      outputFailed_ = true;
    } else if (!backend_->SaveScreenshot(shot.path)) {
      outputFailed_ = true;  // the backend said why
    }
  }
  const bool same = CheckDigest();
  if (recorder_) recorder_->EndFrame();
  ++frame_;
  if (leaderboardRuns_) leaderboardRuns_->FrameEnded(frame_);
  return same;
}

void GameSession::SyncClock() {
  if (!runClock_) return;
  std::optional<int64_t> ms;
  if (const engine::ScriptEvent* line = engine::Input::script().ClockAt(frame_)) {
    ms = line->clockMs;
  } else if (realClock_) {
    using namespace std::chrono;
    const int64_t wall = duration_cast<milliseconds>(realClock_->Now().time_since_epoch()).count();
    const int64_t behind = wall - runClock_->NowMs();
    // Only ever forward: stamps already written must not come to lie in the future. A frame
    // run faster than the wall (a headless run) keeps the game's own time.
    const bool resumed = engine::Input::scriptedPause() == std::optional<bool>(false);
    if (behind > kClockDrift.count() || (resumed && behind > 0)) ms = wall;
  }
  if (!ms) return;
  runClock_->Set(*ms);
  if (recorder_) recorder_->Clock(frame_, *ms);
}

bool GameSession::CheckDigest() {
  const engine::ScriptEvent* recorded = engine::Input::script().DigestAt(frame_);
  const bool due = recorder_ && engine::Time::time() >= nextDigest_;
  if (!recorded && !due) return true;
  const std::string state = RunDigest();
  if (due) {
    recorder_->Digest(frame_, state);
    nextDigest_ = std::floor(engine::Time::time()) + 1.0f;
  }
  if (!recorded) return true;
  if (recorded->path != state) {
    Diverged(frame_, recorded->path, state);
    return false;
  }
  ++digestsChecked_;
  return true;
}

void GameSession::Diverged(int frame, const std::string& recorded, const std::string& replayed) {
  diverged_ = true;
  engine::Log::Errorf(
      "{}: the replay parts from the recording at frame {}: the recording has '{}', the replay "
      "'{}'",
      engine::Input::script().fileName(), frame, recorded, replayed);
}

void GameSession::Stop() {
  if (stopped_) return;
  stopped_ = true;
  if (scene_) {
    // The state the run ends in, before the quit notices save anything.
    const std::string state = RunDigest();
    if (recorder_ && !recorder_->Finish(frame_, state)) outputFailed_ = true;
    if (leaderboardRuns_) leaderboardRuns_->Quit();
    const engine::ScriptEvent* end = engine::Input::script().end();
    if (end && !diverged_ && frame_ == end->frame) {
      if (end->path == state)
        endChecked_ = true;
      else
        Diverged(frame_, end->path, state);
    }
    scene_->BroadcastApplicationQuit();
    if (!options_.summaryPath.empty() && !WriteSummary(options_.summaryPath, Summary()))
      outputFailed_ = true;
  }
  TearDown();
}

int GameSession::Fail(int status) {
  stopped_ = true;
  TearDown();
  return status;
}

void GameSession::TearDown() {
  // Roots not yet spawned belong to the scene that goes next.
  roots_.clear();
  scene_.reset();
  RemoveLocalAdNetwork();
  // Cached templates hold objects of their own; they go with the session.
  engine::Resources::ClearCache();
  engine::Audio::Close();
  backend_.reset();
  leaderboardRuns_.reset();
  recorder_.reset();
  autopilot_.reset();
  if (ownsClock_) engine::WallClock::SetInstance(std::move(realClock_));
  ownsClock_ = false;
  runClock_ = nullptr;
  realClock_.reset();
  auto& settings = engine::Settings::Instance();
  for (auto it = priorSettings_.rbegin(); it != priorSettings_.rend(); ++it) {
    if (it->second)
      settings.Set(it->first, *it->second);
    else
      settings.ClearOverride(it->first);
  }
  priorSettings_.clear();
}

bool GameSession::SubmitsRuns() const {
  const auto& settings = engine::Settings::Instance();
  return !settings.GetString(LeaderboardService::kServerSetting, "").empty() &&
         !LeaderboardRuns::WhyNotSubmitted(!options_.inputFile.empty(), options_.autopilot,
                                           settings.GetBool("development", false));
}

const std::string& GameSession::Fingerprint() {
  if (fingerprint_.empty()) fingerprint_ = engine::ContentFingerprint(engine::Resources::Root());
  return fingerprint_;
}

bool GameSession::LoadInput() {
  if (options_.inputFile.empty()) return true;
  try {
    engine::InputScript script = engine::InputScript::Load(options_.inputFile);
    ApplyRecordingHeader(script, options_, [this] { return Fingerprint(); });
    if (script.cutShort())
      engine::Log::Infof(
          "{}: the recording has no end line, so it was cut short; it replays its first {} "
          "frames, the ones sure to be whole",
          script.fileName(), script.wholeFrames());
    engine::Input::SetScript(std::move(script));
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return false;
  }
  return true;
}

bool GameSession::StartRecording(uint64_t seed) {
  using namespace std::chrono;
  const engine::ScriptHeader& replayed = engine::Input::script().header();
  int64_t startMs = 0, offset = 0;
  if (replayed.clock) {
    std::tie(startMs, offset) = replayed.clock->value;
  } else {
    realClock_ = engine::WallClock::TakeInstance();
    const auto now = realClock_->Now();
    startMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
    offset = realClock_->UtcOffsetSeconds(now);
    auto clock = std::make_unique<RunClock>(startMs, offset);
    runClock_ = clock.get();
    engine::WallClock::SetInstance(std::move(clock));
    ownsClock_ = true;
  }
  try {
    recorder_ = std::make_unique<engine::InputRecorder>(
        options_.recordFile,
        RecordingHeader(Fingerprint(), seed, backend_->width(), backend_->height(), startMs, offset,
                        engine::LocalAdNetwork::Current() != nullptr,
                        engine::Preferences::Instance()),
        SubmitsRuns());
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return false;
  }
  return true;
}

}  // namespace aerolune
