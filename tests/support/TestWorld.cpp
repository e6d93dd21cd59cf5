// The headless test world.
// Relies on GameSession and the headless backend.
#include "tests/support/TestWorld.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "game/RingController.h"

namespace aerolune::test {

namespace fs = std::filesystem;

// Starts a game session from a few test options, steps it frame by frame and stops it at the end.
// The constructor fills in a temporary data folder and a language where the test gave none, and
// keeps whether Start returned 0, which a test should ask through started() before it steps. The
// destructor stops the session before it removes the folder, and removes only a folder made here.
TestWorld::TestWorld(WorldOptions options) {
  dataDir_ = options.dataDir;
  if (dataDir_.empty()) {
    std::string tmpl = (fs::temp_directory_path() / "aerolune-world-XXXXXX").string();
    dataDir_ = mkdtemp(tmpl.data());
    ownsDataDir_ = true;
  }
  Options o;
  // Both sizes must be positive to get a window: 1280 by 0 still runs headless.
  o.headless = options.windowWidth <= 0 || options.windowHeight <= 0;
  if (!o.headless) {
    o.windowWidth = options.windowWidth;
    o.windowHeight = options.windowHeight;
    o.windowSet = true;
  }
  o.seed = options.seed;
  o.dataDir = dataDir_;
  o.settings = options.settings;
  // The game's own language unless a test asks for another: the machine's locale is not the test's.
  if (std::none_of(o.settings.begin(), o.settings.end(),
                   [](const auto& s) { return s.first == "ui.language"; }))
    o.settings.emplace_back("ui.language", "zh-Hans");
  o.autopilot = options.autopilot;
  started_ = session_.Start(o) == 0;
}

TestWorld::~TestWorld() {
  session_.Stop();
  if (ownsDataDir_) {
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
}

void TestWorld::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) session_.Frame(dt, false);
}

// Keeps the ring with the smallest x; the comparison is strict, so on a tie the first one found
// stays. Tagged objects without a RingController are passed over.
RingController* FirstActiveRing(engine::Scene& scene) {
  RingController* ring = nullptr;
  for (engine::GameObject* go : scene.FindGameObjectsWithTag("Ring"))
    if (auto* r = go->GetComponent<RingController>(); r && go->activeSelf())
      if (!ring || r->transform().position().x < ring->transform().position().x) ring = r;
  return ring;
}

}  // namespace aerolune::test
