// One run of the game from start-up to shut-down, frame by frame.
// Relies on the engine modules, the game's registration and the backends.
#include "app/GameSession.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/Registration.h"
#include "engine/content/ContentError.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "game/RunSummary.h"

namespace aerolune {

namespace fs = std::filesystem;

namespace {

// Loads every template once, so a broken one stops the game before any
// component has run or written a preference.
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

void WriteSummary(const std::string& path, int frames) {
  nlohmann::json summary;
  summary["frames"] = frames;
  summary["time"] = engine::Time::time();
  summary["errors"] = engine::Log::ErrorCount();
  AddRunSummary(summary);
  std::ofstream out(path);
  out << summary.dump(2) << "\n";
  if (!out) engine::Log::Errorf("Cannot write the summary to {}", path);
}

}  // namespace

std::unique_ptr<engine::Backend> CreateBackend(const Options& o) {
  engine::BackendOptions bo;
  bo.width = o.windowWidth;
  bo.height = o.windowHeight;
  bo.headless = o.headless;
  return engine::MakeHeadlessBackend(bo);
}

GameSession::~GameSession() {
  Stop();
  if (logFile_) engine::Log::RemoveSink(logFile_);
}

bool GameSession::Start(const Options& o, std::unique_ptr<engine::Backend> backend) {
  options_ = o;
  backend_ = std::move(backend);
  dataDir_ = o.dataDir.empty() ? engine::DefaultDataDir() : o.dataDir;
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  engine::Log::ResetErrorCount();
  logFile_ = engine::Log::AddFileSink((fs::path(dataDir_) / "aerolune.log").string());
  if (!logFile_) engine::Log::Errorf("Cannot open the log file in {}", dataDir_);

  auto& settings = engine::Settings::Instance();
  try {
    settings.LoadFolder((fs::path(engine::Resources::Root()) / "Settings").string());
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return false;
  }
  settings.ApplyEnvironment();
  for (const auto& [key, value] : o.settings) settings.Set(key, value);

  const uint64_t seed =
      o.seed ? *o.seed
             : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  engine::Random::Shared().Seed(seed);

  RegisterEverything();
  engine::Time::Reset();

  scene_ = std::make_unique<engine::Scene>();
  engine::SceneFile file;
  try {
    PreloadTemplates("Prefabs");
    file = engine::LoadScene(*scene_, "Scenes/Main", false);
  } catch (const engine::ContentError& e) {
    engine::Log::Error(e.what());
    scene_.reset();
    stopped_ = true;
    return false;
  }

  // Only now may anything touch the player's saved data.
  engine::Preferences::SetInstance(engine::Preferences::Open(dataDir_));
  for (engine::GameObject* root : file.roots) scene_->Spawn(*root);
  return true;
}

bool GameSession::Frame(float dt, bool clampDt) {
  if (!scene_ || stopped_) return false;
  if (!backend_->PumpEvents(*scene_)) return false;
  scene_->Frame(dt, clampDt);
  backend_->Render(*scene_);
  for (const Screenshot& shot : options_.screenshots)
    if (shot.frame == frame_ && !backend_->SaveScreenshot(shot.path))
      engine::Log::Errorf("Screenshot of frame {} needs a window or offscreen GL", frame_);
  ++frame_;
  return true;
}

void GameSession::Stop() {
  if (stopped_) return;
  stopped_ = true;
  if (!scene_) return;
  scene_->BroadcastApplicationQuit();
  if (!options_.summaryPath.empty()) WriteSummary(options_.summaryPath, frame_);
  scene_.reset();
}

}  // namespace aerolune
