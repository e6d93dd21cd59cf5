// The game's start-up, frame loop and shut-down.
// Relies on the engine modules, the game's registration and the backends.
#include "app/Application.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/Registration.h"
#include "engine/content/ContentError.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "game/RunSummary.h"

namespace aerolune {

namespace fs = std::filesystem;

namespace {

constexpr float kHeadlessDt = 1.0f / 60.0f;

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

std::unique_ptr<engine::Backend> CreateBackend(const Options& o) {
  engine::BackendOptions bo;
  bo.width = o.windowWidth;
  bo.height = o.windowHeight;
  bo.headless = o.headless;
  return engine::MakeHeadlessBackend(bo);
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

int RunApplication(const Options& o) {
  const std::string dataDir = o.dataDir.empty() ? engine::DefaultDataDir() : o.dataDir;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  engine::Log::ResetErrorCount();
  if (!engine::Log::AddFileSink((fs::path(dataDir) / "aerolune.log").string()))
    engine::Log::Errorf("Cannot open the log file in {}", dataDir);

  auto& settings = engine::Settings::Instance();
  try {
    settings.LoadFolder((fs::path(engine::ContentRoot()) / "Settings").string());
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return 1;
  }
  settings.ApplyEnvironment();
  for (const auto& [key, value] : o.settings) settings.Set(key, value);

  const uint64_t seed =
      o.seed ? *o.seed
             : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  engine::Random::Shared().Seed(seed);

  RegisterEverything();
  engine::Time::Reset();
  std::unique_ptr<engine::Backend> backend = CreateBackend(o);

  auto scene = std::make_unique<engine::Scene>();
  engine::SceneFile file;
  try {
    PreloadTemplates("Prefabs");
    file = engine::LoadScene(*scene, "Scenes/Main", false);
  } catch (const engine::ContentError& e) {
    engine::Log::Error(e.what());
    return 1;
  }

  // Only now may anything touch the player's saved data.
  engine::Preferences::SetInstance(engine::Preferences::Open(dataDir));
  for (engine::GameObject* root : file.roots) scene->Spawn(*root);

  const bool fixedStep = o.dt.has_value() || o.headless;
  const float fixedDt = o.dt.value_or(kHeadlessDt);
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  auto last = started;

  int frame = 0;
  while (!o.frames || frame < *o.frames) {
    if (!backend->PumpEvents(*scene)) break;
    const auto now = Clock::now();
    engine::Time::SetRealtime(std::chrono::duration<float>(now - started).count());
    const float dt = fixedStep ? fixedDt : std::chrono::duration<float>(now - last).count();
    last = now;
    scene->Frame(dt, !fixedStep);
    backend->Render(*scene);
    for (const Screenshot& shot : o.screenshots)
      if (shot.frame == frame && !backend->SaveScreenshot(shot.path))
        engine::Log::Errorf("Screenshot of frame {} needs a window or offscreen GL", frame);
    ++frame;
  }

  scene->BroadcastApplicationQuit();
  if (!o.summaryPath.empty()) WriteSummary(o.summaryPath, frame);
  scene.reset();
  return 0;
}

}  // namespace aerolune
