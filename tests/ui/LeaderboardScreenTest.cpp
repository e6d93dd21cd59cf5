// The leaderboard screen in the running game: opened from the menu and left by its button or
// the back key, a request for the shown tab on every opening and tab change, the rows, marks
// and messages drawn from the service's pages as they come, and paging to the player's row.
// Relies on BoardWorld (the headless game with a leaderboard service).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Localization.h"
#include "tests/ui/BoardWorld.h"

namespace aerolune::test {
namespace {

using Period = LeaderboardPeriod;

TEST_F(BoardWorld, TheBackButtonAndTheBackKeyReturnToTheMenuButGoingAwayDoesNot) {
  const struct {
    const char* what;
    std::string script;
    std::string screen;
  } cases[] = {
      {"the back button", "click Leaderboard/Back", "Main Menu"},
      {"the back key", "key Escape", "Main Menu"},
      {"the game going to the background", "pause", "Leaderboard"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenBoard();
    // The board covers the menu's 3D helicopter, which does not show through it.
    EXPECT_FALSE(ui->preview && ui->preview->activeSelf());
    rec->plays.clear();
    Script(c.script);
    EXPECT_EQ(Screen(), c.screen);
    if (c.screen == "Main Menu") {
      EXPECT_EQ(ButtonSounds(), 1u) << "the screens' button sound";
      EXPECT_TRUE(ui->preview && ui->preview->activeSelf());
      EXPECT_FALSE(board->Visibility());
    } else {
      Script("resume");
      Script("click Leaderboard/Back");
    }
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  }
}

TEST_F(BoardWorld, EachOpeningAndEachTabChangeAsksForTheShownTab) {
  std::vector<Period> asked;
  OpenBoard();
  board->SetFeed(std::make_unique<RecordingFeed>(asked));
  Click("Leaderboard/Back");
  OpenBoard();
  EXPECT_EQ(asked, std::vector<Period>{Period::AllTime});
  Click("Leaderboard/Tabs/Week");
  Click("Leaderboard/Tabs/Day");
  EXPECT_EQ(asked, (std::vector<Period>{Period::AllTime, Period::Week, Period::Day}));
  EXPECT_EQ(board->shownPeriod(), Period::Day);
  // The shown tab takes no taps, the others do.
  EXPECT_FALSE(board->tab(Period::Day)->interactable);
  EXPECT_TRUE(board->tab(Period::AllTime)->interactable && board->tab(Period::Week)->interactable);
  Click("Leaderboard/Tabs/Day");
  EXPECT_EQ(asked.size(), 3u);
  // Coming back, the tab chosen last shows again and is asked for again.
  Click("Leaderboard/Back");
  OpenBoard();
  EXPECT_EQ(board->shownPeriod(), Period::Day);
  EXPECT_EQ(asked.back(), Period::Day);
  EXPECT_EQ(asked.size(), 4u);
}

TEST_F(BoardWorld, TabsShowTheirOwnPages) {
  for (Period period : kLeaderboardPeriods) {
    LeaderboardPage page;
    page.period = period;
    page.loaded = true;
    page.top = {Row(1, std::string(LeaderboardPeriodName(period)), 10)};
    service->StorePage(page);
  }
  OpenBoard();
  EXPECT_EQ(Shown(), "1:all:10");
  Click("Leaderboard/Tabs/Week");
  EXPECT_EQ(Shown(), "1:week:10");
  Click("Leaderboard/Tabs/Day");
  EXPECT_EQ(Shown(), "1:day:10");
  Click("Leaderboard/Tabs/AllTime");
  EXPECT_EQ(Shown(), "1:all:10");
}

// Each page arrives while the screen shows its tab; what it shows comes from that page alone.
TEST_F(BoardWorld, RowsMarksAndMessagesFollowThePage) {
  const LeaderboardRow me = Row(4, "Me", 500, true);
  const LeaderboardRow checking = Row(0, "Me", 900, true, true);
  const auto page = [](std::vector<LeaderboardRow> top, std::vector<LeaderboardRow> around,
                       bool loaded = true, bool offline = false) {
    LeaderboardPage p;
    p.top = std::move(top);
    p.aroundPlayer = std::move(around);
    p.loaded = loaded;
    p.offline = offline;
    return p;
  };
  const struct {
    const char* what;
    LeaderboardPage page;
    std::string rows;
    const char* messageKey;  // null: no message
    bool offlineMark;
  } cases[] = {
      {"before the first answer", page({}, {}, false), "", "leaderboard.loading", false},
      {"no answer ever came", page({}, {}, false, true), "", "leaderboard.unreachable", false},
      {"nobody has played yet", page({}, {}), "", "leaderboard.empty", false},
      {"the player in the top", page({Row(1, "Ann", 900), Row(2, "Bo", 800), me}, {}),
       "1:Ann:900 2:Bo:800 4:Me:500*", nullptr, false},
      {"the player further down",
       page({Row(1, "Ann", 900)}, {Row(8, "Cy", 40), Row(9, "Me", 30, true)}),
       "1:Ann:900 … 8:Cy:40 9:Me:30*", nullptr, false},
      {"the player's run being checked", page({Row(1, "Ann", 900)}, {checking}),
       "1:Ann:900 … checking:Me:900*", nullptr, false},
      {"the last rows, the server out of reach", page({Row(1, "Ann", 900)}, {}, true, true),
       "1:Ann:900", nullptr, true},
      {"the server back", page({Row(1, "Ann", 950)}, {}), "1:Ann:950", nullptr, false},
  };
  OpenBoard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    service->StorePage(c.page);
    world->Step(1);
    EXPECT_EQ(Shown(), c.rows);
    EXPECT_EQ(Showing("Board/Message"), c.messageKey != nullptr);
    if (c.messageKey) {
      EXPECT_EQ(MessageText(), engine::Localization::Instance().Get(c.messageKey));
    }
    EXPECT_EQ(Showing("Board/Footer/Offline"), c.offlineMark);
    EXPECT_FALSE(Showing("Board/Footer/Pager/Next")) << "one page needs no pager";
  }
}

TEST_F(BoardWorld, APageForAnotherTabOrAfterLeavingChangesNothingShown) {
  OpenBoard();
  service->StorePage(Filled(Period::AllTime));
  const std::string shown = Shown();
  LeaderboardPage week;
  week.period = Period::Week;
  week.loaded = true;
  week.top = {Row(1, "Other", 1)};
  service->StorePage(week);
  EXPECT_EQ(Shown(), shown);
  Click("Leaderboard/Back");
  service->StorePage(week);  // the screen no longer listens: nothing to redraw, nothing to break
  world->Step(1);
  EXPECT_EQ(Screen(), "Main Menu");
  EXPECT_EQ(board->shownPeriod(), Period::AllTime);
}

TEST_F(BoardWorld, ABusyBoardOpensOnThePageOfThePlayersRowAndPagesBothWays) {
  OpenBoard();
  service->StorePage(Filled());
  world->Step(2);  // laid out: as many rows a page as the list holds
  const int perPage = board->rowsPerPage();
  ASSERT_GE(perPage, 5);
  ASSERT_EQ(board->lines().size(), 42u);  // 20, the gap, 21
  const int playerPage = 31 / perPage;
  EXPECT_EQ(board->page(), playerPage);
  EXPECT_NE(Shown().find("157:疾风彩虹火焰疾风彩虹火焰:"), std::string::npos) << Shown();
  EXPECT_NE(Shown().find("*"), std::string::npos);
  const int pages = board->pageCount();
  for (int i = 0; i < pages; ++i) Click("Leaderboard/Board/Footer/Pager/Next");
  EXPECT_EQ(board->page(), pages - 1);
  EXPECT_FALSE(board->next->interactable);
  for (int i = 0; i < pages; ++i) Click("Leaderboard/Board/Footer/Pager/Prev");
  EXPECT_EQ(board->page(), 0);
  EXPECT_FALSE(board->previous->interactable);
  EXPECT_EQ(Shown().substr(0, Shown().find(' ')), "1:Pilot-1001:9998888");
  // A fresh answer for the shown tab keeps the page the player turned to.
  service->StorePage(Filled());
  EXPECT_EQ(board->page(), 0);
  EXPECT_EQ(board->pageLabel->text, "1 / " + std::to_string(pages));
}

}  // namespace
}  // namespace aerolune::test
