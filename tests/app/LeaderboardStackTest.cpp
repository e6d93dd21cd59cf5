// The game's side of the leaderboard against the real backend, which
// tests/integration/leaderboard_client_test.py starts and then checks from the server's side:
// two runs flown through the engine are sent, one each; a run flown while the server cannot be
// reached waits in the preferences and is sent once by the next start. Skipped unless that
// script names the backend (AEROLUNE_TEST_BOARD_SERVER, _APP_ID, _CA, _OUT).
// Relies on TestWorld, the real asynchronous HTTPS client and Flight.h.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "services/LeaderboardService.h"
#include "tests/app/Flight.h"

namespace aerolune::test {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

TEST(LeaderboardStackTest, RunsFlownAreSentOnceEachAndARunThatWaitedGoesAtTheNextStart) {
  const std::string server = Env("AEROLUNE_TEST_BOARD_SERVER");
  if (server.empty())
    GTEST_SKIP() << "no backend: tests/integration/leaderboard_client_test.py runs this";
  const fs::path data = fs::path(Env("AEROLUNE_TEST_BOARD_OUT")).parent_path() / "game-data";
  auto options = [&](const std::string& board) {
    WorldOptions o;
    o.seed = 11;
    o.dataDir = data.string();
    o.settings = {{"leaderboard.server", board},
                  {"config.server", server},
                  {"config.appId", Env("AEROLUNE_TEST_BOARD_APP_ID")},
                  {"tls.caFile", Env("AEROLUNE_TEST_BOARD_CA")},
                  {"development", "false"}};
    return o;
  };
  auto waitFor = [](TestWorld& world, auto pred) {
    // Real requests: up to 20 s of frames, the answers arriving as they come.
    for (int i = 0; i < 2000 && !pred(); ++i) {
      world.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pred();
  };
  nlohmann::json out;
  {
    TestWorld world(options(server));
    ASSERT_TRUE(world.started());
    Finger finger(world);
    LeaderboardService& board = *LeaderboardService::instance;
    ASSERT_TRUE(waitFor(world, [&] { return board.state() == LeaderboardService::State::Online; }))
        << LeaderboardService::StateName(board.state());
    for (int run = 1; run <= 2; ++run) {
      out["scores"].push_back(FlyToGameOver(world, finger));
      Restart(world, finger);
      ASSERT_TRUE(waitFor(world, [&] { return board.counts().submitted == run; }));
    }
    EXPECT_EQ(board.counts().queued, 0);
    EXPECT_EQ(board.counts().failed, 0);
    out["name"] = board.playerName();
  }
  {
    // Port 1 of the loopback refuses: the server cannot be reached.
    TestWorld world(options("https://127.0.0.1:1"));
    ASSERT_TRUE(world.started());
    Finger finger(world);
    out["waited"] = FlyToGameOver(world, finger);
    Restart(world, finger);
    const LeaderboardService& board = *LeaderboardService::instance;
    ASSERT_TRUE(
        waitFor(world, [&] { return board.state() == LeaderboardService::State::Offline; }));
    EXPECT_EQ(board.counts().queued, 1);
    EXPECT_EQ(board.counts().submitted, 0);
  }
  {
    TestWorld world(options(server));
    ASSERT_TRUE(world.started());
    const LeaderboardService& board = *LeaderboardService::instance;
    ASSERT_TRUE(waitFor(world, [&] { return board.counts().submitted == 1; }));
    world.Step(120);
    EXPECT_EQ(board.counts().submitted, 1);
    EXPECT_EQ(board.counts().queued, 0);
  }
  std::ofstream(Env("AEROLUNE_TEST_BOARD_OUT")) << out.dump();
}

}  // namespace
}  // namespace aerolune::test
