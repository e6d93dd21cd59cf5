// The player's board name on the leaderboard screen and its editor in the running game: typed
// through the input script as a keyboard types, checked by the name rule, sent through the
// screen's feed and answered as a server would (taken, refused, out of reach, late), and left
// by cancel, Escape and the back key without leaving the screen.
// Relies on BoardWorld and a feed that answers renames from a list.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Localization.h"
#include "tests/ui/BoardWorld.h"

namespace aerolune::test {
namespace {

using Kind = NameAnswer::Kind;

// The service's pages as they are, a name of its own, and renames answered from a list: at
// once, or (held) when the test says.
class NameFeed : public LeaderboardFeed {
 public:
  std::string name = "Ace";
  std::deque<NameAnswer> answers;
  bool hold = false;
  std::vector<std::string> sent;
  std::vector<std::function<void()>> held;

  std::string PlayerName() const override { return name; }
  void SetName(std::string n, std::function<void(NameAnswer)> done) override {
    sent.push_back(n);
    NameAnswer answer = answers.empty() ? NameAnswer{} : answers.front();
    if (!answers.empty()) answers.pop_front();
    auto reply = [this, n, answer, done] {
      if (answer.kind == Kind::Taken) name = n;
      done(answer);
    };
    if (hold)
      held.push_back(reply);
    else
      reply();
  }
};

class NameWorld : public BoardWorld {
 protected:
  void OpenWithFeed() {
    OpenBoard();
    auto owned = std::make_unique<NameFeed>();
    feed = owned.get();
    board->SetFeed(std::move(owned));
    world->Step(1);
    editor = board->nameEditor.Get();
    ASSERT_NE(editor, nullptr);
  }
  void StartEditing() {
    Click("Leaderboard/Board/Player/Edit");
    ASSERT_TRUE(editor->isOpen());
    Click("Leaderboard/NameEditor/Window/Field");
    ASSERT_TRUE(editor->field->focused());
  }
  std::string ShownName() const { return board->playerName->text; }
  std::string YourName(const std::string& name) const {
    return engine::Localization::Instance().Format("leaderboard.yourName", {{"name", name}});
  }
  static std::string Text(const char* key, const std::string& name = {},
                          const std::string& value = {}) {
    return engine::Localization::Instance().Format(key, {{name, value}});
  }

  NameFeed* feed = nullptr;
  LeaderboardNameEditor* editor = nullptr;
};

TEST_F(NameWorld, TheEditorChecksSendsAndShowsEachAnswer) {
  const struct {
    const char* what;
    std::string typing;  // script lines after the field has focus
    NameAnswer answer;
    std::vector<std::string> sent;
    std::string reason;  // "" when the editor closed
    std::string shownName;
  } cases[] = {
      {"the server takes it", "text r\nkey Return", {}, {"Acer"}, "", "Acer"},
      {"OK sends as Enter does",
       "text r\nclick Leaderboard/NameEditor/Window/OK",
       {},
       {"Acer"},
       "",
       "Acer"},
      {"the server refuses it",
       "text r\nkey Return",
       {Kind::Refused, "that name is taken"},
       {"Acer"},
       Text("leaderboard.nameRefused", "reason", "that name is taken"),
       "Ace"},
      {"the server is out of reach",
       "text r\nkey Return",
       {Kind::Unreachable, {}},
       {"Acer"},
       Text("leaderboard.nameUnreachable"),
       "Ace"},
      {"a long paste stops at twelve characters",
       "text Wwwwwwwwwwwwwwww\nkey Return",
       {},
       {"AceWwwwwwwww"},
       "",
       "AceWwwwwwwww"},
      {"a character the font lacks is never sent",
       "text \\xe2\\x98\\x83\nkey Return",
       {},
       {},
       Text("leaderboard.nameUndrawable", "character", "U+2603"),
       "Ace"},
      {"spaces only are never sent",
       "key Backspace\nkey Backspace\nkey Backspace\ntext \\x20\\x20\nkey Return",
       {},
       {},
       Text("leaderboard.nameOnlySpaces"),
       "Ace"},
      {"nothing is never sent",
       "key Backspace\nkey Backspace\nkey Backspace\nkey Return",
       {},
       {},
       Text("leaderboard.nameEmpty"),
       "Ace"},
      {"spaces at the ends are dropped", "text \\x20\\x20\nkey Return", {}, {"Ace"}, "", "Ace"},
      {"a Chinese name, deleted and typed again",
       "text 疾风彩虹\nkey Backspace\ntext 虹\nkey Return",
       {},
       {"Ace疾风彩虹"},
       "",
       "Ace疾风彩虹"},
  };
  OpenWithFeed();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    feed->name = "Ace";
    feed->sent.clear();
    feed->answers = {c.answer};
    world->Step(1);
    EXPECT_EQ(ShownName(), YourName("Ace"));
    StartEditing();
    Script(c.typing);
    EXPECT_EQ(feed->sent, c.sent);
    EXPECT_EQ(editor->isOpen(), !c.reason.empty());
    EXPECT_EQ(editor->reasonText(), c.reason);
    EXPECT_EQ(ShownName(), YourName(c.shownName));
    EXPECT_EQ(Screen(), "Leaderboard") << "Enter in the field is not the game's";
    if (editor->isOpen()) Click("Leaderboard/NameEditor/Window/Cancel");
    EXPECT_FALSE(editor->isOpen());
  }
}

TEST_F(NameWorld, ARefusalStaysUntilTheNameChangesAndTheFixedNameGoesThrough) {
  OpenWithFeed();
  feed->answers = {{Kind::Refused, "that name is taken"}, {}};
  StartEditing();
  Script("text r\nkey Return");
  ASSERT_FALSE(editor->reasonText().empty());
  // The field stays as typed; a tap on it and a change take the refusal away.
  EXPECT_EQ(editor->field->text, "Acer");
  Click("Leaderboard/NameEditor/Window/Field");
  Script("text 2");
  EXPECT_EQ(editor->reasonText(), "");
  Script("key Return");
  EXPECT_EQ(feed->sent, (std::vector<std::string>{"Acer", "Acer2"}));
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ(ShownName(), YourName("Acer2"));
}

TEST_F(NameWorld, WhileSendingNothingMoreGoesAndALateAnswerToAClosedEditorIsDropped) {
  OpenWithFeed();
  feed->hold = true;
  feed->answers = {{Kind::Refused, "no"}, {}};
  StartEditing();
  Script("text r\nkey Return");
  EXPECT_EQ(editor->shows(), LeaderboardNameEditor::Shows::Sending);
  EXPECT_EQ(editor->reasonText(), Text("leaderboard.nameSending"));
  EXPECT_FALSE(editor->ok->interactable);
  Click("Leaderboard/NameEditor/Window/OK");
  EXPECT_EQ(feed->sent.size(), 1u) << "a second tap on OK sends nothing more";

  // Cancelled while the answer is on its way: the refusal, when it comes, shows nowhere.
  Click("Leaderboard/NameEditor/Window/Cancel");
  ASSERT_EQ(feed->held.size(), 1u);
  feed->held[0]();
  world->Step(1);
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ(editor->reasonText(), "");

  // A name taken after the editor closed still shows on the board.
  StartEditing();
  Script("text z\nkey Return");
  Click("Leaderboard/NameEditor/Window/Cancel");
  ASSERT_EQ(feed->held.size(), 2u);
  feed->held[1]();
  world->Step(1);
  EXPECT_EQ(ShownName(), YourName("Acez"));
  EXPECT_FALSE(editor->isOpen());
}

TEST_F(NameWorld, EscapeAndTheBackKeyCloseTheEditorBeforeTheyLeaveTheScreen) {
  OpenWithFeed();
  EXPECT_FALSE(engine::Input::textEntry());
  StartEditing();
  EXPECT_TRUE(engine::Input::textEntry()) << "the platform's text input is on while typing";
  // Keys typed into the field do not reach the game: P would stop the clock, Space fly.
  Script("key P\ntext P\nkey Space\ntext \\x20");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(editor->field->text, "AceP ");
  Script("key Escape");
  EXPECT_FALSE(editor->isOpen()) << "Escape in the field cancels the editor";
  EXPECT_FALSE(engine::Input::textEntry());
  EXPECT_EQ(Screen(), "Leaderboard");
  EXPECT_EQ(ShownName(), YourName("Ace"));
  EXPECT_TRUE(feed->sent.empty());

  // Open but not typing (the field not tapped): the back key closes the editor first.
  Click("Leaderboard/Board/Player/Edit");
  ASSERT_TRUE(editor->isOpen());
  EXPECT_EQ(editor->field->text, "Ace") << "the cancelled text is gone";
  Back();
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ(Screen(), "Leaderboard");
  Back();
  EXPECT_EQ(Screen(), "Main Menu");

  // Leaving the screen with the editor open closes it.
  OpenBoard();
  Click("Leaderboard/Board/Player/Edit");
  ASSERT_TRUE(editor->isOpen());
  Click("Leaderboard/Back");
  EXPECT_EQ(Screen(), "Leaderboard") << "the editor covers the back button";
  Back();
  Back();
  EXPECT_EQ(Screen(), "Main Menu");
  OpenBoard();
  EXPECT_FALSE(editor->isOpen());
}

TEST_F(NameWorld, WithoutANameYetThereIsNothingToEditAndTheServiceOutOfReachSaysSo) {
  // The service's own feed: it has not signed in, so it has no name and no server to reach.
  OpenBoard();
  world->Step(1);
  editor = board->nameEditor.Get();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(board->playerName->text, "…");
  EXPECT_FALSE(board->editName->interactable);
  board->OpenNameEditor();
  ASSERT_TRUE(editor->isOpen());
  Click("Leaderboard/NameEditor/Window/Field");
  Script("text Ace\nkey Return");
  EXPECT_EQ(editor->reasonText(), Text("leaderboard.nameUnreachable"));
}

}  // namespace
}  // namespace aerolune::test
