// The headless game with a leaderboard service and the menu's leaderboards button wired to
// the screen as the app wires it, every sound recorded, pages put in as the service's answers
// put them, and the screen's shown rows read back as short words.
// Relies on UiWorld, the audio play recorder and LeaderboardService.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/LeaderboardService.h"
#include "tests/audio/AudioManagerFixture.h"
#include "tests/ui/UiWorld.h"
#include "ui/LeaderboardController.h"

namespace aerolune::test {

// Passes every request to the service, noting which tab it was for.
class RecordingFeed : public LeaderboardFeed {
 public:
  explicit RecordingFeed(std::vector<LeaderboardPeriod>& asked) : asked_(asked) {}
  void Refresh(LeaderboardPeriod period) override {
    asked_.push_back(period);
    LeaderboardFeed::Refresh(period);
  }

 private:
  std::vector<LeaderboardPeriod>& asked_;
};

inline LeaderboardRow Row(int64_t rank, std::string name, int64_t score, bool player = false,
                          bool pending = false) {
  return {rank, std::move(name), score, player, pending};
}
// The board of a busy day: 20 at the top, the player at 157 among ten either side.
inline LeaderboardPage Filled(LeaderboardPeriod period = LeaderboardPeriod::AllTime) {
  LeaderboardPage page;
  page.period = period;
  page.loaded = true;
  for (int r = 1; r <= 20; ++r)
    page.top.push_back(
        Row(r, r == 3 ? "Wwwwwwwwwwww" : "Pilot-" + std::to_string(1000 + r), 9999999 - r * 1111));
  for (int r = 147; r <= 167; ++r)
    page.aroundPlayer.push_back(
        Row(r, r == 157 ? "疾风彩虹火焰疾风彩虹火焰" : "Pilot-" + std::to_string(r),
            4000000 - r * 100, r == 157));
  return page;
}

class BoardWorld : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    if (HasFatalFailure()) return;
    if (!LeaderboardService::instance) {
      engine::GameObject& holder = world->scene().CreateObject("LeaderboardService");
      LeaderboardService::instance = &holder.AddComponent<LeaderboardService>();
      madeService_ = true;
    }
    service = LeaderboardService::instance.Get();
    ASSERT_NE(ui->main(), nullptr);
    ui->main()->SetActiveLeaderboards(true);
    ui->main()->SetOnLeaderboardClick([this] { ui->OpenLeaderboard(); });
    auto backend = std::make_unique<PlayRecorder>();
    rec = backend.get();
    engine::Audio::Open(std::move(backend));
  }
  void TearDown() override {
    if (madeService_) LeaderboardService::instance = {};
    UiWorld::TearDown();
    engine::Audio::Close();
  }

  void OpenBoard() {
    Click("Main Menu/Buttons/Leaderboards");
    ASSERT_EQ(Screen(), "Leaderboard");
    board = ui->leaderboard();
    ASSERT_NE(board, nullptr);
  }

  std::string Label(engine::GameObject& row, const char* child) const {
    engine::Transform* t = row.transform().Find(child);
    if (!t || !t->gameObject().activeSelf()) return "";
    return t->gameObject().GetComponent<engine::Text>()->text;
  }
  bool Lit(engine::GameObject& row) const {
    return row.GetComponent<engine::Image>()->color == LeaderboardController::kPlayerRow;
  }
  // The shown rows, one word each: "rank:name:score", a lit row with a trailing "*", a run
  // being checked with "checking" for its rank, and the gap as "…".
  std::string Shown() const {
    std::string out;
    for (const auto& ref : board->rows()) {
      engine::GameObject* row = ref.Get();
      if (!row || !row->activeSelf()) continue;
      if (!out.empty()) out += ' ';
      const std::string name = Label(*row, "Name");
      if (name == "…" && Label(*row, "Rank").empty()) {
        out += "…";
        continue;
      }
      const std::string checking = Label(*row, "Checking");
      out += (checking.empty() ? Label(*row, "Rank") : "checking") + ":" + name + ":" +
             Label(*row, "Score") + (Lit(*row) ? "*" : "");
    }
    return out;
  }
  bool Showing(const char* path) const {
    engine::Transform* t = board->transform().Find(path);
    return t && t->gameObject().activeInHierarchy();
  }
  std::string MessageText() const {
    return board->message ? board->message->GetComponent<engine::Text>()->text : "";
  }
  size_t ButtonSounds() const {
    size_t n = 0;
    for (const std::string& clip : rec->Names())
      n += AudioManager::instance && AudioManager::instance->generalButton &&
           clip == AudioManager::instance->generalButton->name();
    return n;
  }

  LeaderboardService* service = nullptr;
  LeaderboardController* board = nullptr;
  PlayRecorder* rec = nullptr;

 private:
  bool madeService_ = false;
};

}  // namespace aerolune::test
