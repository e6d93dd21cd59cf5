// The leaderboard from the game's side, flown through the engine as a player's taps: a run is
// sent once when it ends (a revive continues it), its recording replays from an empty data
// folder to its score, a run the server cannot take waits and goes once at the next start,
// runs the player did not fly are never sent, and without a server the button stays inert.
// Relies on TestWorld, FakeParseServer, zlib to unpack recordings and scripts/verify-run.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/Autopilot.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/input/Input.h"
#include "engine/platform/FixedClock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "services/LeaderboardService.h"
#include "tests/app/FakeParseServer.h"
#include "tests/app/Flight.h"
#include "tests/support/Shell.h"
#include "tests/support/TestWorld.h"
#include "ui/MainMenuController.h"
#include "ui/ScreenTemplates.h"
#include "ui/UIManager.h"

namespace aerolune::test {
namespace {

namespace fs = std::filesystem;

// FakeParseServer compares request URLs with this same base and answers status 0 for other hosts,
// so the two texts must stay equal.
constexpr const char* kServer = "https://leaderboard.test";

// Gathers six bits per character and puts out a byte whenever eight are there. Characters outside
// the alphabet, such as the padding sign or a line break, are skipped, and a remainder under eight
// bits is dropped. For "TWE=": T and W give 12 bits, so 'M' goes out and 4 stay; E makes 10, so
// 'a' goes out and 2 stay; the padding adds nothing, which leaves "Ma".
std::string Unbase64(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
  };
  std::string out;
  int bits = 0, buffer = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) continue;
    buffer = (buffer << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

// Inflates until zlib stops answering Z_OK. Whole data ends in Z_STREAM_END; cut or empty input
// ends the loop with another code, which fails the test, though what was unpacked so far is still
// returned. The checks are EXPECTs because an ASSERT needs a function that returns void.
std::string Gunzip(const std::string& packed) {
  z_stream z{};
  // 15 is the largest window, and the added 16 makes zlib expect a gzip header and trailer in
  // place of its own format.
  EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  std::string out;
  char chunk[65536];
  int result = Z_OK;
  while (result == Z_OK) {
    // The output space is offered afresh each round, and what inflate left of it tells how much to
    // append: 70000 unpacked bytes come as 65536 and then 4464.
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    result = inflate(&z, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - z.avail_out);
  }
  inflateEnd(&z);
  EXPECT_EQ(result, Z_STREAM_END) << "the recording is not whole gzip data";
  return out;
}

// Gives each test a fresh data folder and a fresh fake server. The server is a member, so it is
// installed before a test body creates its TestWorld and goes only after that world is gone; the
// folder too is removed after the body's worlds have closed.
class LeaderboardRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's final name over the X's, so it needs a buffer of its own that
    // can be changed.
    std::string tmpl = (fs::temp_directory_path() / "aerolune-board-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  void TearDown() override {
    // With an error code given, a folder that cannot be removed does not throw out of the
    // tear-down.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Worlds made from these options within one test share a data folder, which is how a later
  // session finds what an earlier one left waiting. The server's setting has to stay first, since
  // the test without a server erases the first entry. Extra settings go last: the Development case
  // adds "development" again as true and counts on the later entry to win.
  WorldOptions Options(std::vector<std::pair<std::string, std::string>> extra = {}) const {
    WorldOptions o;
    o.seed = 5;
    o.dataDir = (dir_ / "data").string();
    o.settings = {{LeaderboardService::kServerSetting, kServer}, {"development", "false"}};
    for (auto& s : extra) o.settings.push_back(std::move(s));
    return o;
  }
  // Writes the submission's recording to a file and asks the verifier about its score.
  ShellResult Verify(const nlohmann::json& submission, const std::string& name) const {
    // The recording travels as gzip data in base64, so it is undone in the opposite order.
    const std::string text = Gunzip(Unbase64(submission["recording"].get<std::string>()));
    EXPECT_EQ(text.find(FakeParseServer::kToken), std::string::npos) << "the token is recorded";
    EXPECT_EQ(text.find("Leaderboard"), std::string::npos) << "the service's entries are recorded";
    const fs::path file = dir_ / name;
    // The unnamed stream closes at the end of this statement, so the script started next reads the
    // whole file.
    std::ofstream(file) << text;
    // The quoted AEROLUNE_EXE is the environment variable the script gets; the unquoted one is the
    // macro with the executable's path. Error output is folded in so that a failed check can show
    // it.
    return RunShell("AEROLUNE_EXE=" AEROLUNE_EXE " python3 " AEROLUNE_VERIFY_SCRIPT " " +
                    file.string() + " --score " + std::to_string(submission["score"].get<int>()) +
                    " --frames " + std::to_string(submission["frames"].get<int>()) + " 2>&1");
  }
  fs::path dir_;
  FakeParseServer server_;
};

// Flies two runs in one process. In round r the server holds r submissions while the game-over
// screen is up and r + 1 after the restart, so it is leaving that screen that sends a run.
TEST_F(LeaderboardRunTest, EachFinishedRunIsSentOnceAndItsRecordingReplaysToItsScore) {
  TestWorld world(Options());
  ASSERT_TRUE(world.started());
  Finger finger(world);
  LeaderboardService& board = *LeaderboardService::instance;
  ASSERT_TRUE(WaitFor(world, [&] { return board.state() == LeaderboardService::State::Online; }));
  EXPECT_EQ(board.playerName(), "Pilot-4242");

  std::vector<int> scores;
  std::vector<uint64_t> seeds;
  for (int run = 0; run < 2; ++run) {
    scores.push_back(FlyToGameOver(world, finger));
    // Read before the restart, while this run is still the current one.
    seeds.push_back(GameManager::instance->runSeed);
    world.Step(60);
    EXPECT_EQ(server_.submissions().size(), static_cast<size_t>(run)) << "sent before the restart";
    Restart(world, finger);
    ASSERT_TRUE(WaitFor(world, [&] { return server_.submissions().size() == run + 1u; }));
  }
  // Time for a second copy of a run to arrive, which the exact count below would then catch.
  Settle(world);
  const std::vector<nlohmann::json> sent = server_.submissions();
  ASSERT_EQ(sent.size(), 2u);
  // The session's seed is fixed by the options, yet each run must get a seed of its own.
  EXPECT_NE(seeds[0], seeds[1]);
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i]["score"], scores[i]);
    // The seed is sent as decimal text, not as a JSON number, so it is compared as text.
    EXPECT_EQ(sent[i]["seed"], std::to_string(seeds[i]));
    EXPECT_EQ(sent[i]["version"], AEROLUNE_VERSION);
    // The second recording holds the first run too: it replays from the process's start.
    const ShellResult verdict = Verify(sent[i], "run" + std::to_string(i) + ".txt");
    EXPECT_EQ(verdict.status, 0) << verdict.output;
    EXPECT_NE(verdict.output.find("verified: score " + std::to_string(scores[i])),
              std::string::npos)
        << verdict.output;
  }
  EXPECT_EQ(board.counts().submitted, 2);
  EXPECT_EQ(board.counts().queued, 0);
  EXPECT_FALSE(world.log().Contains(FakeParseServer::kToken));
}

// The cases build on each other: "Ace" is taken first, and both refusals must leave it showing.
// The fake server takes 1 to 12 characters, so the empty name falls just below the range and
// "ThirteenChars", with 13, just above it.
TEST_F(LeaderboardRunTest, ANameTheServerTakesIsShownAndARefusalSaysWhy) {
  TestWorld world(Options());
  ASSERT_TRUE(world.started());
  LeaderboardService& board = *LeaderboardService::instance;
  ASSERT_TRUE(WaitFor(world, [&] { return board.state() == LeaderboardService::State::Online; }));
  struct Case {
    std::string name;
    bool taken;
    std::string shown;
    std::string reason;
  };
  for (const Case& c : {Case{"Ace", true, "Ace", ""}, Case{"", false, "Ace", "1 to 12 characters"},
                        Case{"ThirteenChars", false, "Ace", "1 to 12 characters"}}) {
    // An accepted name is answered with an empty reason, so the optional is what tells "no answer
    // yet" from "accepted".
    std::optional<std::string> refusal;
    board.SetName(c.name, [&](std::string why) { refusal = why; });
    EXPECT_FALSE(refusal) << "answered before a frame";
    ASSERT_TRUE(WaitFor(world, [&] { return refusal.has_value(); })) << c.name;
    EXPECT_EQ(refusal->empty(), c.taken) << *refusal;
    // For the accepted name the expected fragment is empty and is found in any text; the line
    // before is what checks that case.
    EXPECT_NE(refusal->find(c.reason), std::string::npos) << *refusal;
    EXPECT_EQ(board.playerName(), c.shown);
  }
}

// The fake server gives the same single ranked row for each period and reports one pending run, so
// the same two rows are expected on each page.
TEST_F(LeaderboardRunTest, ARunSentButNotYetVerifiedShowsAsThePlayersPendingRow) {
  TestWorld world(Options());
  ASSERT_TRUE(world.started());
  Finger finger(world);
  LeaderboardService& board = *LeaderboardService::instance;
  const int score = FlyToGameOver(world, finger);
  Restart(world, finger);
  // The server must have taken the run before the pages are asked for, or the pending row could be
  // missing.
  ASSERT_TRUE(WaitFor(world, [&] { return board.counts().submitted == 1; }));
  int changed = 0;
  // Connected before the refreshes, so that no page's change is missed by the count.
  auto connection = board.pageChanged.Connect([&](LeaderboardPeriod) { ++changed; });
  for (LeaderboardPeriod p : kLeaderboardPeriods) board.Refresh(p);
  ASSERT_TRUE(WaitFor(world, [&] { return changed == 3; }));
  for (LeaderboardPeriod p : kLeaderboardPeriods) {
    const LeaderboardPage& page = board.page(p);
    SCOPED_TRACE(std::string(LeaderboardPeriodName(p)));
    EXPECT_TRUE(page.loaded);
    EXPECT_FALSE(page.offline);
    // The board's own row first (its score is higher), then the player's run waiting for
    // its verdict, unranked.
    ASSERT_EQ(page.top.size(), 2u);
    EXPECT_EQ(page.top[0].name, "Ace");
    EXPECT_FALSE(page.top[0].pending);
    EXPECT_TRUE(page.top[1].pending);
    EXPECT_TRUE(page.top[1].isPlayer);
    // Rank 0 stands for a row that has no rank yet.
    EXPECT_EQ(page.top[1].rank, 0);
    EXPECT_EQ(page.top[1].score, score);
    EXPECT_EQ(page.top[1].name, "Pilot-4242");
  }
  // The server cannot be reached: the pages keep their rows, marked offline.
  server_.SetReachable(false);
  // Only this period is asked for again, so only its page is checked for the offline mark.
  board.Refresh(LeaderboardPeriod::Day);
  ASSERT_TRUE(WaitFor(world, [&] { return board.page(LeaderboardPeriod::Day).offline; }));
  EXPECT_EQ(board.page(LeaderboardPeriod::Day).top.size(), 2u);
  EXPECT_EQ(board.state(), LeaderboardService::State::Offline);
}

// The recording comes from a run played in this process, but its replay runs in a process of its
// own. The fake server here can neither answer nor see that one, so the proof rests on its output
// and its summary.
TEST_F(LeaderboardRunTest, AReplayOfARecordingSendsNothing) {
  nlohmann::json submission;
  {
    TestWorld world(Options());
    ASSERT_TRUE(world.started());
    Finger finger(world);
    FlyToGameOver(world, finger);
    Restart(world, finger);
    ASSERT_TRUE(WaitFor(world, [&] { return server_.submissions().size() == 1u; }));
    submission = server_.submissions()[0];
  }
  const fs::path file = dir_ / "replay.txt", summary = dir_ / "summary.json";
  std::ofstream(file) << Gunzip(Unbase64(submission["recording"].get<std::string>()));
  // The header names the server; the replay still asks it nothing (the host does not exist, so
  // any request would end in the offline line).
  const ShellResult r =
      RunShell(std::string(AEROLUNE_EXE) + " --headless --input " + file.string() + " --data-dir " +
               (dir_ / "empty").string() + " --summary " + summary.string() + " 2>&1");
  ASSERT_EQ(r.status, 0) << r.output;
  // Both lines are needed: the first shows that the service was set up and chose silence, the
  // second that no request was tried and failed.
  EXPECT_NE(r.output.find("no request is sent"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("cannot be reached"), std::string::npos) << r.output;
  nlohmann::json s;
  std::ifstream(summary) >> s;
  EXPECT_EQ(s["score"], submission["score"]);
  EXPECT_EQ(s["leaderboard"]["submitted"], 0);
  EXPECT_EQ(s["leaderboard"]["queued"], 0);
}

// Takes one run through crash, rewarded video, revive and second crash. Nothing may be sent until
// the final restart, and then one submission with the final score.
TEST_F(LeaderboardRunTest, ARunRevivedThroughTheRewardedVideoIsSentOnceAndReplaysToItsScore) {
  // The local ad network a player's window has, so the revive is offered and paid by a video.
  TestWorld world(Options({{"ads.network", "local"}}));
  ASSERT_TRUE(world.started());
  GameManager& gm = *GameManager::instance;
  UIManager& ui = *engine::RefCast<UIManager>(gm.uiManager);
  int revives = 0;
  auto counted = gm.runRevived.Connect([&] { ++revives; });
  {
    // The offer needs ten points: the autopilot's hands fly the start of the run.
    engine::EventSystem events;
    // The autopilot holds on to the event system, so it is declared after it and goes first.
    Autopilot hands(events);
    world.SetPilot([&](int) { hands.Feed(world.scene()); });
    ASSERT_TRUE(world.StepUntil([&] { return gm.playing && gm.score >= 10; }, 60 * 120))
        << "score " << gm.score;
    bool letGo = false;
    // The autopilot may have left the pointer pressed, which would go on steering the helicopter.
    // This pilot lets go once, inside a frame, and also replaces the one that refers to the
    // autopilot. It refers to a local of this block itself, so Finger has to install its own pilot
    // before the next step.
    world.SetPilot([&](int) {
      if (!letGo) engine::Input::ReleasePointer();
      letGo = true;
    });
    world.Step(2);
  }
  Finger finger(world);
  ASSERT_TRUE(world.StepUntil([&] { return !gm.playing; }, 60 * 30));
  // The score at the first crash; the revived run goes on from it, so the score sent may not be
  // lower.
  const int first = gm.score;
  ASSERT_TRUE(world.StepUntil(
      [&] {
        const auto* group = ui.revive ? ui.revive->GetComponent<engine::CanvasGroup>() : nullptr;
        return group && group->alpha == 1.0f && Screen() == "Game Over";
      },
      120))
      << "no revive offered on " << Screen();
  ASSERT_TRUE(ui.revive);
  world.Step(2);  // laid out
  const auto* button = ui.revive->GetComponent<engine::RectTransform>();
  ASSERT_NE(button, nullptr);
  // Finger takes fractions of the screen and multiplies them by its size again, so the pixel
  // centre is divided by that size here.
  finger.Tap(button->screenRect().center() / engine::Input::screenSize());
  ASSERT_NE(engine::LocalAdNetwork::Current(), nullptr);
  EXPECT_EQ(engine::LocalAdNetwork::Current()->showing(),
            engine::LocalAdNetwork::Showing::RewardedVideo);
  // The video plays, pays and closes; its reward revives the run.
  ASSERT_TRUE(world.StepUntil([&] { return gm.playing; }, 60 * 20)) << Screen();
  EXPECT_EQ(revives, 1);
  // The revived run waits, frozen, for a tap on its resume control.
  ASSERT_TRUE(world.StepUntil([] { return Screen() == ScreenName(ScreenTemplate::Continue); }, 60))
      << Screen();
  world.Step(2);  // laid out
  const engine::RectTransform* resume = engine::EventSystem().FindByPath(
      world.scene(), ScreenPath(ScreenTemplate::Continue, "Resume"));
  ASSERT_NE(resume, nullptr);
  finger.Tap(resume->screenRect().center() / engine::Input::screenSize());
  ASSERT_TRUE(world.StepUntil([&] { return !gm.playing; }, 60 * 30));
  world.Step(30);
  EXPECT_EQ(server_.submissions().size(), 0u) << "sent before the restart";
  Restart(world, finger);
  ASSERT_TRUE(WaitFor(world, [&] { return !server_.submissions().empty(); }));
  Settle(world);
  const std::vector<nlohmann::json> sent = server_.submissions();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_GE(sent[0]["score"].get<int>(), first);
  // Read after the restart, so this counts on the main menu leaving the last run's score in place.
  EXPECT_EQ(sent[0]["score"], gm.score);
  const ShellResult verdict = Verify(sent[0], "revived.txt");
  EXPECT_EQ(verdict.status, 0) << verdict.output;
  EXPECT_NE(verdict.output.find("verified: score " + std::to_string(gm.score)), std::string::npos)
      << verdict.output;
}

// Whole milliseconds, cut off rather than rounded, which is one reason the comparisons below allow
// a difference of 2.
int64_t Ms(engine::WallClock::TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// Moves the wall clock by hand and checks when the game follows it and when it keeps its own time,
// then flies a run and expects the replay to end at the very same millisecond.
TEST_F(LeaderboardRunTest, APlayedRunReadsTheWallClockAcrossPausesAndItsReplayReadsTheSame) {
  using namespace std::chrono_literals;
  auto owned = std::make_unique<engine::FixedClock>(
      engine::WallClock::TimePoint(std::chrono::hours(24 * 365 * 57)), 3600);
  // The clock is handed over on the next line; this reference is what lets the test go on moving
  // it.
  engine::FixedClock& wall = *owned;
  engine::WallClock::SetInstance(std::move(owned));
  // Looks the instance up on each call, because a running world reads a clock of its own that can
  // differ from the wall.
  auto game = [] { return Ms(engine::WallClock::Instance().Now()); };
  nlohmann::json submission;
  int64_t endedAt = 0;
  {
    TestWorld world(Options());
    ASSERT_TRUE(world.started());
    GameManager& gm = *GameManager::instance;
    auto over = gm.runOver.Connect([&] { endedAt = game(); });
    // The background and back, told within a frame as the platform's events are.
    std::optional<bool> pause;
    world.SetPilot([&](int) {
      if (pause) engine::Input::NotifyPause(*pause);
      pause.reset();
    });
    // Sixty frames are one second of the game's time.
    world.Step(60);
    // Frames faster than the wall (it stands still here): the game keeps its own time.
    EXPECT_NEAR(game() - Ms(wall.Now()), 1000, 2);
    struct Case {
      const char* what;
      std::chrono::milliseconds wallRuns;  // while the game's time does not
      bool paused;
      bool taken;    // the game reads the wall again
      int runSince;  // ms of game time since: a drift is seen at once, a short pause at resume
    };
    // Two frames pass per case, about 33 ms. From a common start, the 800 ms hitch leaves the game
    // at 33 ms, still on its own time; the 3 s gap brings it to 3033 ms. The 200 ms pause is taken
    // up only at the resume in the second frame, so one frame follows it: 217 ms. Ten hours are
    // beyond the bound and are taken up in the first frame, so both frames count on top.
    for (const Case& c : {Case{"a hitch within the bound", 800ms, false, false, 33},
                          Case{"long frames beyond it", 3s, false, true, 33},
                          Case{"a short pause", 200ms, true, true, 17},
                          Case{"a night in the background", 10h, true, true, 33}}) {
      SCOPED_TRACE(c.what);
      // Starts each case with no difference between the two clocks. Otherwise the second the game
      // has already run ahead would swallow the 800 ms hitch.
      wall.SetNow(engine::WallClock::Instance().Now());
      const int64_t before = game();
      wall.Advance(c.wallRuns);
      if (c.paused) pause = true;
      world.Step(1);
      if (c.paused) pause = false;
      world.Step(1);
      if (c.taken)
        EXPECT_NEAR(game(), Ms(wall.Now()) + c.runSince, 2) << "the wall's reading taken up";
      else
        EXPECT_NEAR(game(), before + c.runSince, 2) << "the game's own time";
    }
    Finger finger(world);
    const int64_t night = Ms(wall.Now());
    FlyToGameOver(world, finger);
    EXPECT_GT(endedAt, night);
    Restart(world, finger);
    ASSERT_TRUE(WaitFor(world, [&] { return server_.submissions().size() == 1u; }));
    submission = server_.submissions()[0];
  }
  const std::string text = Gunzip(Unbase64(submission["recording"].get<std::string>()));
  // The replaying process has no access to this test's clock, so the readings the game took up
  // must be in the recording.
  EXPECT_NE(text.find(" clock "), std::string::npos) << "no clock line recorded";
  // Verify also leaves the unpacked recording under this name in the test's folder, and the replay
  // below reads it from there.
  const ShellResult verdict = Verify(submission, "night.txt");
  EXPECT_EQ(verdict.status, 0) << verdict.output;
  // Replayed from an empty folder, the run ends on the date the player's did.
  const fs::path file = dir_ / "night.txt", summary = dir_ / "night.json";
  const ShellResult r =
      RunShell(std::string(AEROLUNE_EXE) + " --headless --input " + file.string() + " --data-dir " +
               (dir_ / "empty").string() + " --summary " + summary.string() + " 2>&1");
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json s;
  std::ifstream(summary) >> s;
  EXPECT_EQ(s["score"], submission["score"]);
  // Compared exactly, without the tolerance used above: the replay must reproduce the recorded
  // time, not come near it.
  EXPECT_EQ(s["clock"], endedAt);
  EXPECT_EQ(s["replay"]["diverged"], false);
}

// Two sessions on one data folder: the first ends with the run still queued, the second finds it
// and sends it.
TEST_F(LeaderboardRunTest, ARunTheServerCouldNotTakeWaitsAndIsSentOnceAtTheNextStart) {
  // Switched off before the world starts, so the anonymous sign-up fails as well as the
  // submission.
  server_.SetReachable(false);
  int score = 0;
  {
    TestWorld world(Options());
    ASSERT_TRUE(world.started());
    Finger finger(world);
    score = FlyToGameOver(world, finger);
    Restart(world, finger);
    const LeaderboardService& board = *LeaderboardService::instance;
    EXPECT_TRUE(WaitFor(world, [&] { return board.counts().queued == 1; }));
    // Gives further attempts time to fail, so the next checks show that they neither lose the run
    // nor queue it twice.
    Settle(world);
    EXPECT_EQ(board.state(), LeaderboardService::State::Offline);
    EXPECT_EQ(board.counts().queued, 1);
    EXPECT_TRUE(board.page(LeaderboardPeriod::AllTime).offline);
  }
  // The fake server notes no request while it is unreachable, so this shows that none was taken,
  // not that none was tried.
  EXPECT_TRUE(server_.submissions().empty());

  server_.SetReachable(true);
  TestWorld world(Options());
  ASSERT_TRUE(world.started());
  ASSERT_TRUE(WaitFor(world, [&] { return !server_.submissions().empty(); }));
  // A pause and resume sends what waits, and nothing waits any more. The platform tells a
  // pause within a frame; one told between frames is cleared before the game hears it.
  std::optional<bool> pause = true;
  world.SetPilot([&](int) {
    if (pause) engine::Input::NotifyPause(*pause);
    pause.reset();
  });
  world.Step(2);
  pause = false;
  world.Step(2);
  // A second copy sent by the resume would arrive in this time and break the count of one.
  Settle(world);
  const std::vector<nlohmann::json> sent = server_.submissions();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["score"], score);
  EXPECT_EQ(LeaderboardService::instance->counts().queued, 0);
  EXPECT_EQ(LeaderboardService::instance->counts().submitted, 1);
}

// One reason for not sending runs: how to bring it about, and the fragment of the log line that
// must name it.
struct NotSent {
  const char* name;
  std::vector<std::pair<std::string, std::string>> settings;
  bool ringsOff;
  bool autopilot;
  const char* why;
};

// Joins the folder and fake server of the fixture with a row of the table.
class RunsNotSent : public LeaderboardRunTest, public ::testing::WithParamInterface<NotSent> {};

// Each case finishes two runs, since one could not show that the reason is logged once per session
// and not once per run.
TEST_P(RunsNotSent, NeitherSentNorQueuedAndSaidOnce) {
  WorldOptions o = Options(GetParam().settings);
  o.autopilot = GetParam().autopilot;
  TestWorld world(o);
  ASSERT_TRUE(world.started());
  if (GetParam().autopilot) {
    // The autopilot taps through the screens itself and flies too well to end a run soon: each
    // of its runs is ended a few seconds in, two of them over and a third begun.
    GameManager& gm = *GameManager::instance;
    for (int run = 1; run <= 2; ++run) {
      ASSERT_TRUE(world.StepUntil([&] { return gm.playing; }, 60 * 30)) << Screen();
      world.Step(60 * 3);
      ASSERT_TRUE(gm.playing);
      // Ends the run directly, in place of a crash that the autopilot would avoid.
      gm.GameOver();
      ASSERT_TRUE(world.StepUntil([&] { return world.autopilot()->runs() > run; }, 60 * 30))
          << world.autopilot()->Summary().dump() << " on " << Screen();
    }
  } else {
    Finger finger(world);
    // Lets the first frames pass before the menu is asked to switch the rings.
    world.Step(2);
    if (GetParam().ringsOff)
      engine::RefCast<UIManager>(GameManager::instance->uiManager)->main()->ToggleRings(true);
    for (int run = 0; run < 2; ++run) {
      FlyToGameOver(world, finger);
      Restart(world, finger);
    }
  }
  // Nothing is expected to arrive, so there is no condition to wait for; a run sent by mistake
  // gets this time to show up.
  Settle(world);
  EXPECT_TRUE(server_.submissions().empty());
  EXPECT_EQ(LeaderboardService::instance->counts().queued, 0);
  int said = 0;
  for (const engine::LogLine& line : world.log().sink().Lines())
    said += line.text.find(GetParam().why) != std::string::npos;
  EXPECT_EQ(said, 1) << GetParam().why;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The last two rows keep the options' "development" at false, so that the development
// aids are not what holds their runs back.
INSTANTIATE_TEST_SUITE_P(
    Table, RunsNotSent,
    ::testing::Values(
        NotSent{"Development",
                {{"development", "true"}},
                false,
                false,
                "runs are not sent: the development aids are on"},
        NotSent{"RingsOff", {}, true, false, "runs are not sent: a run with a debug start"},
        NotSent{
            "Autopilot", {}, false, true, "runs are not sent: the autopilot flies (--autopilot)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both rounds press the same button, so the round with a server shows that the silence of the
// other comes from the missing setting.
TEST_F(LeaderboardRunTest, WithoutAServerTheButtonStaysAsItsTemplateHasItAndNothingIsSent) {
  for (const bool withServer : {false, true}) {
    SCOPED_TRACE(withServer ? "with a server" : "without one");
    WorldOptions o = Options();
    // Options puts the server's setting first, so this removes exactly that one.
    if (!withServer) o.settings.erase(o.settings.begin());
    // The fake server outlives both rounds. Counting from before the world starts also brings
    // start-up requests, such as the sign-up, into the difference.
    const size_t before = server_.requests().size();
    TestWorld world(o);
    ASSERT_TRUE(world.started());
    world.Step(30);
    MainMenuController* menu = engine::RefCast<UIManager>(GameManager::instance->uiManager)->main();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->leaderboards);
    // Without a server no handler is attached at all, so the click below has nothing to call.
    EXPECT_EQ(menu->leaderboards->onClick.listenerCount(), withServer ? 1u : 0u);
    menu->leaderboards->onClick.Invoke();
    Settle(world);
    EXPECT_EQ(LeaderboardService::instance->isOn(), withServer);
    const size_t asked = server_.requests().size() - before;
    if (withServer) {
      // The click opens the board, which asks for its first tab's page.
      EXPECT_TRUE(
          WaitFor(world, [&] { return server_.count("/aerolune/functions/topScores") > 0; }));
      EXPECT_NE(Screen(), std::string("Main Menu"));
    } else {
      EXPECT_EQ(asked, 0u);
      EXPECT_EQ(Screen(), std::string("Main Menu"));
    }
  }
}

}  // namespace
}  // namespace aerolune::test
