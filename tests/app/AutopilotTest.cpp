// The autopilot plays through the real input path: it starts a run from the
// main menu, flies three minutes of corridor without touching a wall on every
// seed, threads ring centres, and after a crash taps back through the game-over
// screen (and an interstitial, where one shows) into a new run.
// Relies on the headless test world with the autopilot switched on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Autopilot.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Time.h"
#include "engine/platform/FixedClock.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "tests/support/TestWorld.h"
#include "ui/UIManager.h"

namespace aerolune::test {
namespace {

std::string Screen() {
  return engine::RefCast<UIManager>(GameManager::instance->uiManager)->currentScreenName();
}

class AutopilotSeeds : public ::testing::TestWithParam<uint64_t> {};

// One ctest case per seed, so the suite flies them in parallel.
TEST_P(AutopilotSeeds, FliesThreeMinutesWithoutTouchingAWallAndThreadsRings) {
  WorldOptions options;
  options.seed = GetParam();
  options.autopilot = true;
  TestWorld world(options);
  ASSERT_TRUE(world.started());
  GameManager& gm = *GameManager::instance;
  ASSERT_TRUE(world.StepUntil([&] { return gm.playing; }, 300)) << "no run started";
  const float start = engine::Time::time();
  while (engine::Time::time() - start < 180.0f) {
    world.Step(1);
    const PlayerController* p = gm.playerController.Get();
    ASSERT_TRUE(p && p->playerState == PlayerState::Playing)
        << "crashed after " << engine::Time::time() - start << " s";
  }
  EXPECT_EQ(world.autopilot()->runs(), 1);
  EXPECT_EQ(world.autopilot()->crashes(), 0);
  EXPECT_GE(gm.centrePasses, 10);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutopilotSeeds, ::testing::Range<uint64_t>(1, 21));

// The same seed and frame time fly the same flight, to the last bit, in every
// fresh process. (Worlds made one after another in one process may order two
// trigger contacts of one physics step differently, as their objects' slots
// come from the last world's free list; so this runs the executable.)
TEST(Autopilot, IsDeterministicForASeedAndAFrameTime) {
  auto fly = [](const char* dt) {
    const std::string dir =
        ::testing::TempDir() + "aerolune-autopilot-" + std::to_string(::getpid());
    const std::string cmd = std::string(AEROLUNE_EXE) +
                            " --headless --frames 3600 --seed 3 --autopilot --dt " + dt +
                            " --data-dir " + dir + " --summary " + dir + ".json > /dev/null 2>&1";
    std::filesystem::remove_all(dir);
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dir + ".json");
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove_all(dir);
    std::filesystem::remove(dir + ".json");
    return text.str();
  };
  const std::string first = fly("0.016666668");
  ASSERT_NE(first.find("\"runs\": 1"), std::string::npos) << first;
  EXPECT_EQ(fly("0.016666668"), first);
  EXPECT_NE(fly("0.033333335"), first);  // the frame time is part of the flight
}

struct RestartCase {
  const char* name;
  const char* adNetwork;
  float crashAfter;  // seconds of flight; the first interstitial may show after 300 s
  bool interstitial;
};

void PrintTo(const RestartCase& c, std::ostream* os) {
  *os << c.name;
}

class AutopilotRestarts : public ::testing::TestWithParam<RestartCase> {
 protected:
  void TearDown() override;
};

TEST_P(AutopilotRestarts, AfterACrashItTapsBackIntoANewRun) {
  const RestartCase& c = GetParam();
  // The interstitial's pacing reads the wall clock: it moves with the flight here.
  auto owned = std::make_unique<engine::FixedClock>(
      engine::WallClock::TimePoint(std::chrono::hours(24 * 365 * 50)), 3600);
  engine::FixedClock& clock = *owned;
  engine::WallClock::SetInstance(std::move(owned));
  WorldOptions options;
  options.seed = 7;
  options.autopilot = true;
  options.settings = {{"ads.network", c.adNetwork}};
  TestWorld world(options);
  ASSERT_TRUE(world.started());
  GameManager& gm = *GameManager::instance;
  ASSERT_TRUE(world.StepUntil([&] { return gm.playing; }, 300));
  world.Step(static_cast<int>(c.crashAfter * 60.0f));
  clock.Advance(std::chrono::seconds(static_cast<int>(c.crashAfter)));
  ASSERT_TRUE(gm.playing);

  // Into the ceiling: the wall contact ends the run as a player's would.
  PlayerController* p = gm.playerController.Get();
  ASSERT_NE(p, nullptr);
  p->transform().SetPosition(p->transform().position() + glm::vec3(0.0f, 40.0f, 0.0f));
  ASSERT_TRUE(world.StepUntil([&] { return Screen() == "Game Over"; }, 300));

  bool adSeen = false;
  const bool again = world.StepUntil(
      [&] {
        const engine::LocalAdNetwork* ads = engine::LocalAdNetwork::Current();
        adSeen = adSeen || (ads && ads->showing() != engine::LocalAdNetwork::Showing::Nothing);
        return gm.playing && Screen() == "Game Screen";
      },
      60 * 20);
  ASSERT_TRUE(again) << "stuck on " << Screen();
  EXPECT_EQ(adSeen, c.interstitial);
  world.Step(1);  // the pilot counts a run once it flies it
  EXPECT_EQ(world.autopilot()->runs(), 2);
  EXPECT_EQ(world.autopilot()->crashes(), 1);
  EXPECT_TRUE(world.log().Errors().empty()) << world.log().Errors().front();
}

void AutopilotRestarts::TearDown() {
  engine::WallClock::SetInstance(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, AutopilotRestarts,
                         ::testing::Values(RestartCase{"NoAds", "none", 10.0f, false},
                                           RestartCase{"Interstitial", "local", 310.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aerolune::test
