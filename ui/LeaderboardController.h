// LeaderboardController: the leaderboard screen: a tab per period (all time, this week, today),
// the tab's rows (rank, name, score) with the player's row lit and a run waiting for its
// verdict marked, a gap before the rows around the player, pages of as many rows as the list
// holds, the loading, empty and offline states, the player's board name with its editor, and
// the back button.
// Relies on View, the UI widgets, LeaderboardFeed (the leaderboard service),
// LeaderboardNameEditor and UISound.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rules/Leaderboard.h"
#include "ui/LeaderboardFeed.h"
#include "ui/LeaderboardLines.h"
#include "ui/LeaderboardNameEditor.h"
#include "ui/View.h"

namespace aerolune {

class LeaderboardController : public View {
 public:
  using Action = std::function<void()>;

  // The tabs' object names under "Tabs", in the periods' tab order.
  static constexpr std::array<const char*, 3> kTabNames{"AllTime", "Week", "Day"};
  // A row's height and the distance from one row's top to the next, in canvas units.
  static constexpr float kRowHeight = 58.0f;
  static constexpr float kRowPitch = 64.0f;
  // Rows a page holds before the list has been laid out once.
  static constexpr int kFallbackRows = 8;
  static constexpr engine::Color kRowShade{1.0f, 1.0f, 1.0f, 0.07f};
  static constexpr engine::Color kPlayerRow{1.0f, 0.78f, 0.35f, 1.0f};
  static constexpr engine::Color kPlayerText{0.06f, 0.1f, 0.2f, 1.0f};
  static constexpr engine::Color kRankText{1.0f, 0.78f, 0.35f, 1.0f};
  static constexpr engine::Color kNameText{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color kGapText{0.8f, 0.88f, 1.0f, 1.0f};
  // The tabs look as the customize screen's do.
  static constexpr engine::Color kChosenTab{0.02f, 0.8f, 0.02f, 1.0f};
  static constexpr engine::Color kOtherTab{0.43f, 0.46f, 0.4f, 1.0f};

  // What the screen says instead of rows.
  enum class Shows { Rows, Loading, Unreachable, Empty };

  // Authored in the template.
  engine::Ref<engine::GameObject> list;
  engine::Ref<engine::GameObject> rowTemplate;
  engine::Ref<engine::GameObject> message;
  engine::Ref<engine::GameObject> offlineMark;
  engine::Ref<engine::Button> previous;
  engine::Ref<engine::Button> next;
  engine::Ref<engine::Text> pageLabel;
  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Button> editName;
  engine::Ref<LeaderboardNameEditor> nameEditor;

  void SetOnBackClick(Action call);
  // The screen coming up: the last tab chosen (all time at first) shows what the feed has,
  // on the page holding the player's row, and is asked for afresh.
  void Open();
  // A tab chosen: it shows and is asked for afresh. The shown tab's button takes no taps.
  void SelectTab(LeaderboardPeriod period);
  void ShowPage(int page);
  // Draws the shown tab from the feed again (every change of its page comes here).
  void Redraw();
  // Places the rows of the shown page for the list's height as of the last layout; the
  // screen does it every frame, and a test after laying a canvas out.
  void Arrange();
  // Replaces where the pages come from (the leaderboard service by default); the screen
  // listens to it from its next opening.
  void SetFeed(std::unique_ptr<LeaderboardFeed> feed);
  // The edit button: the name editor on the player's name, sending through the feed.
  void OpenNameEditor();
  // The back key: closes the name editor when it is open (true), else nothing (false).
  bool CloseNameEditor();
  // The player's name line from the feed; the edit button takes taps once there is a name.
  void ShowName();

  LeaderboardPeriod shownPeriod() const { return shown_; }
  Shows shows() const { return shows_; }
  bool offlineShown() const { return offline_; }
  const std::vector<BoardLine>& lines() const { return lines_; }
  int page() const { return page_; }
  int pageCount() const;
  int rowsPerPage() const;
  // The row objects in list order; those past the shown page's lines are inactive.
  const std::vector<engine::Ref<engine::GameObject>>& rows() const { return rows_; }
  engine::Button* backButton() const { return back_.Get(); }
  engine::Button* tab(LeaderboardPeriod period) const;

  void Awake() override;
  void LateUpdate() override {
    ShowName();
    Arrange();
  }
  void OnDisable() override;

  static void Describe(engine::Fields<LeaderboardController>& f);

 private:
  void ShowTabLook();
  void FillRow(engine::GameObject& row, const BoardLine& line);
  void SetMessage(const char* key);
  bool listLaidOut() const;

  std::unique_ptr<LeaderboardFeed> feed_ = std::make_unique<LeaderboardFeed>();
  engine::ScopedConnection changed_;
  engine::Ref<engine::Button> back_;
  std::array<engine::Ref<engine::Button>, 3> tabs_;
  std::vector<engine::Ref<engine::GameObject>> rows_;
  std::vector<BoardLine> lines_;
  LeaderboardPeriod shown_ = LeaderboardPeriod::AllTime;
  Shows shows_ = Shows::Loading;
  bool offline_ = false;
  // Set on opening and on a tab change: the first loaded page jumps to the player's row.
  bool followPlayer_ = true;
  int page_ = 0;
  // What the rows show now; Arrange does its work only when this changes.
  int arrangedPerPage_ = 0;
  bool dirty_ = true;
};

}  // namespace aerolune
