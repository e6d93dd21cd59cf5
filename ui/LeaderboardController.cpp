// LeaderboardController: tabs, rows, pages and states of the leaderboard screen.
// Relies on LeaderboardFeed, LeaderboardLines, the UI widgets, Localization and UISound.
#include "ui/LeaderboardController.h"

#include "engine/content/Fields.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "ui/ChildComponent.h"
#include "ui/UISound.h"

namespace aerolune {

namespace {

void SetLabel(engine::GameObject& row, const char* child, std::string text,
              const engine::Color& colour) {
  if (auto* label = ChildComponent<engine::Text>(row, child)) {
    label->text = std::move(text);
    label->color = colour;
  }
}

// Awake fills the tab slots in the order of kLeaderboardPeriods while lookups use the enumerator's
// value, so the two orders must agree.
size_t Index(LeaderboardPeriod period) {
  return static_cast<size_t>(period);
}

}  // namespace

void LeaderboardController::Describe(engine::Fields<LeaderboardController>& f) {
  f.ref("list", &LeaderboardController::list)
      .ref("rowTemplate", &LeaderboardController::rowTemplate)
      .ref("message", &LeaderboardController::message)
      .ref("offlineMark", &LeaderboardController::offlineMark)
      .ref("previous", &LeaderboardController::previous)
      .ref("next", &LeaderboardController::next)
      .ref("pageLabel", &LeaderboardController::pageLabel)
      .ref("playerName", &LeaderboardController::playerName)
      .ref("editName", &LeaderboardController::editName)
      .ref("nameEditor", &LeaderboardController::nameEditor);
}

// Wires the buttons once. The period is captured by value, as each listener outlives the loop that
// made it.
void LeaderboardController::Awake() {
  back_ = ChildComponent<engine::Button>(gameObject(), "Back");
  for (size_t i = 0; i < kLeaderboardPeriods.size(); ++i) {
    const std::string path = std::string("Tabs/") + kTabNames[i];
    tabs_[i] = ChildComponent<engine::Button>(gameObject(), path.c_str());
    const LeaderboardPeriod period = kLeaderboardPeriods[i];
    if (tabs_[i]) tabs_[i]->onClick.AddListener([this, period] { SelectTab(period); });
  }
  if (previous) previous->onClick.AddListener([this] { ShowPage(page_ - 1); });
  if (next) next->onClick.AddListener([this] { ShowPage(page_ + 1); });
  // The template stays hidden; Arrange makes copies of it and switches those on as lines need
  // them.
  if (rowTemplate) rowTemplate->SetActive(false);
  if (editName)
    editName->onClick.AddListener([this] {
      if (!UISound::Muted()) UISound::GeneralButton();
      OpenNameEditor();
    });
  ShowTabLook();
}

void LeaderboardController::OpenNameEditor() {
  LeaderboardNameEditor* editor = nameEditor.Get();
  if (!editor) return;
  // Through the feed of the moment, so a feed set after opening still gets the request.
  editor->Open(
      feed_->PlayerName(),
      [this](std::string name, std::function<void(NameAnswer)> done) {
        feed_->SetName(std::move(name), std::move(done));
      },
      [this] { ShowName(); });
}

bool LeaderboardController::CloseNameEditor() {
  LeaderboardNameEditor* editor = nameEditor.Get();
  if (!editor || !editor->isOpen()) return false;
  editor->Close();
  return true;
}

// Called every frame, so a name that arrives or changes late shows up by itself, and the label is
// written only when its text differs. Without a name the line is an ellipsis and editing is off.
void LeaderboardController::ShowName() {
  const std::string name = feed_->PlayerName();
  if (playerName) {
    std::string line = name.empty() ? std::string("…")
                                    : engine::Localization::Instance().Format(
                                          "leaderboard.yourName", {{"name", name}});
    if (playerName->text != line) playerName->text = std::move(line);
  }
  if (editName) editName->interactable = !name.empty();
}

void LeaderboardController::SetOnBackClick(Action call) {
  if (back_) back_->onClick.AddListener(std::move(call));
}

// The subscription belongs to the old feed, so it is dropped before that feed is destroyed. A null
// argument becomes a default feed, which keeps feed_ non-null: the other methods use it unchecked.
void LeaderboardController::SetFeed(std::unique_ptr<LeaderboardFeed> feed) {
  changed_.Disconnect();
  feed_ = feed ? std::move(feed) : std::make_unique<LeaderboardFeed>();
}

void LeaderboardController::Open() {
  // The service may have come (or gone) since the last opening: subscribe afresh each time.
  changed_ = feed_->OnChange([this](LeaderboardPeriod period) {
    // Changes to the other periods need no drawing now, because SelectTab reads the feed again
    // when their tab is chosen.
    if (period == shown_) Redraw();
  });
  followPlayer_ = true;
  ShowTabLook();
  // What the feed already holds is drawn first, then fresh data is requested. The subscription
  // above comes before that request, so even a change signalled during the Refresh call is heard.
  ShowName();
  Redraw();
  feed_->Refresh(shown_);
}

void LeaderboardController::OnDisable() {
  changed_.Disconnect();
  CloseNameEditor();
}

// Tapping the shown tab does nothing, so its page and scroll choice survive. For a new tab, page 0
// stands until there are rows, and then followPlayer_ lets Arrange pick the page.
void LeaderboardController::SelectTab(LeaderboardPeriod period) {
  if (period == shown_) return;
  if (!UISound::Muted()) UISound::GeneralButton();
  shown_ = period;
  followPlayer_ = true;
  page_ = 0;
  ShowTabLook();
  Redraw();
  feed_->Refresh(shown_);
}

void LeaderboardController::ShowTabLook() {
  for (size_t i = 0; i < tabs_.size(); ++i) {
    engine::Button* button = tabs_[i].Get();
    if (!button) continue;
    const bool chosen = i == Index(shown_);
    button->interactable = !chosen;
    const engine::Color& colour = chosen ? kChosenTab : kOtherTab;
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) image->color = colour;
    if (auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true))
      label->color = colour;
  }
}

engine::Button* LeaderboardController::tab(LeaderboardPeriod period) const {
  return tabs_[Index(period)].Get();
}

// Turns the feed's page into lines_ and shows_, then passes them to Arrange. Being offline does
// not hide rows: a loaded page with lines still gives Rows plus the offline mark, while a page not
// yet loaded gives Unreachable.
void LeaderboardController::Redraw() {
  const LeaderboardPage* page = feed_->Page(shown_);
  offline_ = feed_->Offline() || (page && page->offline);
  if (!page || !page->loaded) {
    lines_.clear();
    // Before any answer: still asking, or the server could not be reached at all.
    shows_ = offline_ ? Shows::Unreachable : Shows::Loading;
  } else {
    lines_ = BoardLines(*page);
    shows_ = lines_.empty() ? Shows::Empty : Shows::Rows;
  }
  switch (shows_) {
    case Shows::Rows:
      SetMessage(nullptr);
      break;
    case Shows::Loading:
      SetMessage("leaderboard.loading");
      break;
    case Shows::Unreachable:
      SetMessage("leaderboard.unreachable");
      break;
    case Shows::Empty:
      SetMessage("leaderboard.empty");
      break;
  }
  // The message already says the server cannot be reached; the mark is for rows it gave before.
  if (offlineMark) offlineMark->SetActive(offline_ && shows_ != Shows::Unreachable);
  // Without this flag Arrange would return early whenever the page size is unchanged, leaving the
  // old lines in the rows.
  dirty_ = true;
  Arrange();
}

// A null key hides the message. Otherwise the key is replaced and applied at once, so the label
// does not keep the previous state's words.
void LeaderboardController::SetMessage(const char* key) {
  if (!message) return;
  message->SetActive(key != nullptr);
  if (!key) return;
  if (auto* localized = message->GetComponent<engine::LocalizedText>()) {
    localized->key = key;
    localized->Apply();
  }
}

bool LeaderboardController::listLaidOut() const {
  const auto* rect = list ? list->GetComponent<engine::RectTransform>() : nullptr;
  return rect && rect->laidOut() && rect->rect().height > 0.0f;
}

// For a height of 500, (500 - 58) / 64 + 1 is about 7.9, so 7 rows: they take 6 * 64 + 58 = 442
// units, while 8 would need 506. A list shorter than one row still gets 1, so callers can divide
// by the result.
int LeaderboardController::rowsPerPage() const {
  if (!listLaidOut()) return kFallbackRows;
  const auto* rect = list->GetComponent<engine::RectTransform>();
  // The last row needs only its own height, not a whole pitch.
  const float fits = (rect->rect().height - kRowHeight) / kRowPitch + 1.0f;
  return std::max(1, static_cast<int>(std::floor(fits)));
}

int LeaderboardController::pageCount() const {
  return PageCount(lines_.size(), rowsPerPage());
}

// Turning a page by hand ends the following; otherwise Arrange could jump straight back to the
// player's row.
void LeaderboardController::ShowPage(int page) {
  followPlayer_ = false;
  page_ = std::clamp(page, 0, pageCount() - 1);
  dirty_ = true;
  Arrange();
}

void LeaderboardController::Arrange() {
  const int perPage = rowsPerPage();
  const bool following = followPlayer_ && shows_ == Shows::Rows;
  // LateUpdate calls this every frame, so it leaves early unless the content, the page size or the
  // page to follow calls for work.
  if (!dirty_ && !following && perPage == arrangedPerPage_) return;
  if (following) {
    // Until the list has its real height the page is only a guess: keep following.
    page_ = PageOfPlayer(lines_, perPage);
    // Following ends after one placement at the real height, which leaves later page turns to the
    // player.
    if (listLaidOut()) followPlayer_ = false;
  } else if (arrangedPerPage_ > 0 && perPage != arrangedPerPage_) {
    // A new height (the phone turned) keeps the first line shown on the page shown.
    page_ = page_ * arrangedPerPage_ / perPage;
  }
  arrangedPerPage_ = perPage;
  dirty_ = false;
  const int pages = PageCount(lines_.size(), perPage);
  // A redraw may bring fewer lines than before, so the page is brought back into range before it
  // is used as an offset.
  page_ = std::clamp(page_, 0, pages - 1);

  if (list && rowTemplate) {
    // Rows are created only when a page needs more than exist and are then reused. When the page
    // shrinks, the surplus stays in rows_ and is deactivated below.
    while (static_cast<int>(rows_.size()) < perPage) {
      engine::GameObject& row = scene().Instantiate(*rowTemplate, &list->transform());
      row.SetName("Row " + std::to_string(rows_.size() + 1));
      rows_.push_back(&row);
    }
  }
  const size_t first = static_cast<size_t>(page_) * static_cast<size_t>(perPage);
  for (size_t i = 0; i < rows_.size(); ++i) {
    engine::GameObject* row = rows_[i].Get();
    if (!row) continue;
    const size_t at = first + i;
    // Three conditions hide a row: the screen shows a message instead, the row is beyond the
    // current page size, or the last page has run out of lines.
    const bool used = shows_ == Shows::Rows && static_cast<int>(i) < perPage && at < lines_.size();
    row->SetActive(used);
    if (!used) continue;
    if (auto* rect = row->GetComponent<engine::RectTransform>()) {
      rect->anchoredPosition.y = static_cast<float>(i) * kRowPitch;
      rect->sizeDelta.y = kRowHeight;
    }
    FillRow(*row, lines_[at]);
  }

  const bool paged = shows_ == Shows::Rows && pages > 1;
  if (previous) {
    previous->gameObject().SetActive(paged);
    previous->interactable = page_ > 0;
  }
  if (next) {
    next->gameObject().SetActive(paged);
    next->interactable = page_ < pages - 1;
  }
  if (pageLabel) {
    pageLabel->gameObject().SetActive(paged);
    pageLabel->text = std::to_string(page_ + 1) + " / " + std::to_string(pages);
  }
}

// Row objects are reused for different lines, so every branch sets its value both ways: colours,
// the rank's visibility and the name's alignment must not linger from the line shown before.
void LeaderboardController::FillRow(engine::GameObject& row, const BoardLine& line) {
  // A gap is never lit, whatever its other fields hold; a pending run is lit just as the player's
  // own row is.
  const bool lit = !line.gap && (line.isPlayer || line.pending);
  if (auto* bar = row.GetComponent<engine::Image>())
    bar->color = line.gap ? engine::Color{0.0f, 0.0f, 0.0f, 0.0f} : lit ? kPlayerRow : kRowShade;
  const engine::Color& text = lit ? kPlayerText : kNameText;
  // A run waiting for its verdict has no place yet: its rank says so instead.
  const bool checking = !line.gap && line.pending;
  if (engine::Transform* rank = row.transform().Find("Rank"))
    rank->gameObject().SetActive(!checking);
  SetLabel(row, "Rank", line.gap || checking ? std::string() : std::to_string(line.rank),
           lit ? kPlayerText : kRankText);
  // The mark and the rank swap places: exactly one of them is active, and for a gap that is the
  // rank, with empty text.
  if (engine::Transform* mark = row.transform().Find("Checking")) {
    mark->gameObject().SetActive(checking);
    if (auto* label = mark->gameObject().GetComponent<engine::Text>()) label->color = kPlayerText;
  }
  SetLabel(row, "Name", line.gap ? "…" : line.name, line.gap ? kGapText : text);
  if (auto* name = ChildComponent<engine::Text>(row, "Name"))
    name->alignment = line.gap ? engine::TextAnchor::MiddleCenter : engine::TextAnchor::MiddleLeft;
  SetLabel(row, "Score", line.gap ? std::string() : std::to_string(line.score), text);
}

}  // namespace aerolune
