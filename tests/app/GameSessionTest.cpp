// Sessions one after another in one process, as the test world and the browser run them:
// a start that fails part-way leaves nothing set up behind it, and the next session starts
// and plays as if it were the first.
// Relies on GameSession, the local ad network and the replay clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "app/Replay.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/content/Resources.h"
#include "engine/platform/WallClock.h"
#include "game/GameManager.h"

namespace aerolune {
namespace {

namespace fs = std::filesystem;

class GameSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "aerolune-session-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Options Healthy() const {
    Options o;
    o.headless = true;
    o.seed = 7;
    o.dataDir = (dir_ / "data").string();
    return o;
  }
  fs::path dir_;
};

bool ReplayClockInstalled() {
  return dynamic_cast<const RunClock*>(&engine::WallClock::Instance()) != nullptr;
}

TEST_F(GameSessionTest, AFailedStartUndoesItsSetUpAndTheNextSessionStartsClean) {
  // The recording cannot be written, which is found last: after the sound device, the local
  // ad network, the replay clock and the loaded scene are all in place.
  Options failing = Healthy();
  failing.settings = {{"ads.network", "local"}};
  failing.recordFile = (dir_ / "no such folder" / "run.txt").string();
  {
    GameSession session;
    ASSERT_EQ(session.Start(failing), 2);
    EXPECT_EQ(engine::LocalAdNetwork::Current(), nullptr);
    EXPECT_FALSE(ReplayClockInstalled());
    EXPECT_FALSE(session.Frame(1.0f / 60.0f, false));
  }
  EXPECT_EQ(engine::LocalAdNetwork::Current(), nullptr);

  GameSession session;
  ASSERT_EQ(session.Start(Healthy()), 0);
  EXPECT_EQ(engine::LocalAdNetwork::Current(), nullptr);  // a headless run keeps the silent SDK
  EXPECT_FALSE(ReplayClockInstalled());
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(session.Frame(1.0f / 60.0f, false)) << i;
  ASSERT_NE(GameManager::instance, nullptr);
  EXPECT_EQ(GameManager::instance->gems, 20);
  session.Stop();
  EXPECT_EQ(GameManager::instance, nullptr);
}

}  // namespace
}  // namespace aerolune
