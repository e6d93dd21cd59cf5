// The leaderboard name editor's flow: open, check, send, answer, close.
// Relies on the name rule, the game's font and Localization.
#include "ui/LeaderboardNameEditor.h"

#include "engine/content/Fields.h"

#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Utf8.h"
#include "ui/UISound.h"

namespace aerolune {

namespace {

// "U+2603" for "☃".
std::string CodeOf(const std::string& character) {
  const std::u32string decoded = engine::Utf8::Decode(character);
  // Returns early because front() on an empty string is undefined.
  if (decoded.empty()) return {};
  // Sixteen bytes are ample: "U+", at most eight hex digits and the terminator make eleven. %04X
  // pads short codes and lets long ones grow, so 0xE9 gives U+00E9 and 0x1F600 gives U+1F600.
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(decoded.front()));
  return code;
}

}  // namespace

void LeaderboardNameEditor::Describe(engine::Fields<LeaderboardNameEditor>& f) {
  f.ref("field", &LeaderboardNameEditor::field)
      .ref("reason", &LeaderboardNameEditor::reason)
      .ref("ok", &LeaderboardNameEditor::ok)
      .ref("cancel", &LeaderboardNameEditor::cancel);
}

void LeaderboardNameEditor::Awake() {
  if (engine::InputField* f = field.Get()) {
    // The field cannot take more than a name may hold; the rule still checks what it has.
    f->characterLimit = kBoardNameMaxLength;
    f->onSubmit.AddListener([this](const std::string&) { Submit(); });
    f->onCancel.AddListener([this] { Close(); });
  }
  if (ok) ok->onClick.AddListener([this] { Submit(); });
  if (cancel)
    cancel->onClick.AddListener([this] {
      if (!UISound::Muted()) UISound::GeneralButton();
      Close();
    });
  // Open sets shows_ before it activates the object, so if that activation is what first runs
  // Awake, the window stays up instead of hiding itself again.
  if (shows_ == Shows::Closed) gameObject().SetActive(false);
}

void LeaderboardNameEditor::Open(const std::string& current, Send send,
                                 std::function<void()> renamed) {
  send_ = std::move(send);
  renamed_ = std::move(renamed);
  // Moves the number on so that an answer still due from an earlier opening no longer matches.
  ++request_;
  shows_ = Shows::Editing;
  refusedName_.clear();
  gameObject().SetActive(true);
  if (engine::InputField* f = field.Get()) {
    f->text = current;
    f->Refresh();
  }
  ShowControls();
}

void LeaderboardNameEditor::Close() {
  if (shows_ == Shows::Closed) return;
  // Abandons a send in progress. Counting from a fresh editor, Open makes the number 1, Submit 2
  // and this 3, so the answer carrying 2 is dropped in Answered.
  ++request_;
  shows_ = Shows::Closed;
  if (engine::InputField* f = field.Get()) f->EndEdit();
  ShowControls();
  gameObject().SetActive(false);
}

std::string LeaderboardNameEditor::RuleReason(const BoardNameCheck& check) {
  const auto& strings = engine::Localization::Instance();
  switch (check.problem) {
    case BoardNameProblem::None:
      return {};
    case BoardNameProblem::Empty:
      return strings.Get("leaderboard.nameEmpty");
    case BoardNameProblem::OnlySpaces:
      return strings.Get("leaderboard.nameOnlySpaces");
    case BoardNameProblem::TooLong:
      return strings.Format("leaderboard.nameTooLong",
                            {{"max", std::to_string(kBoardNameMaxLength)}});
    case BoardNameProblem::Undrawable:
      // By its code, since the character itself is what the font cannot draw.
      return strings.Format("leaderboard.nameUndrawable", {{"character", CodeOf(check.character)}});
  }
  return {};
}

void LeaderboardNameEditor::Submit() {
  // A second OK or Enter while a name is on its way would send it twice. Refused passes, so the
  // same name can be tried again, for instance after the server was unreachable.
  if (shows_ == Shows::Closed || shows_ == Shows::Sending) return;
  if (!UISound::Muted()) UISound::GeneralButton();
  const std::string typed = field ? field->text : std::string();
  std::shared_ptr<engine::Font> font = engine::Font::Default();
  // With no font loaded the test answers false for every character.
  const BoardNameCheck check =
      CheckBoardName(typed, [&font](char32_t c) { return font && font->HasCharacter(c); });
  if (!check.ok()) {
    // Kept exactly as typed, not trimmed, because LateUpdate compares it with the field's raw
    // text. A trimmed copy of " Ann " would differ at once and the reason would vanish in the same
    // frame.
    refusedName_ = typed;
    Refuse(RuleReason(check));
    return;
  }
  if (!send_) return;
  // The state and the new number must both be in place before send_ runs: the feed may call back
  // inside that call, and Answered ignores anything that arrives outside Sending or with another
  // number.
  shows_ = Shows::Sending;
  refusedName_ = typed;
  if (engine::InputField* f = field.Get()) f->EndEdit();
  ShowControls();
  const int request = ++request_;
  engine::Ref<LeaderboardNameEditor> self = this;
  // The answer may come at once or frames later, after the screen closed or went away.
  send_(TrimBoardName(typed), [self, request](NameAnswer answer) {
    if (LeaderboardNameEditor* editor = self.Get()) editor->Answered(request, answer);
  });
}

void LeaderboardNameEditor::Answered(int request, const NameAnswer& answer) {
  if (request != request_ || shows_ != Shows::Sending) return;
  const auto& strings = engine::Localization::Instance();
  switch (answer.kind) {
    case NameAnswer::Kind::Taken: {
      // Copied first because the callback may call Open, which replaces renamed_ while it would
      // still be running. Closing before the call lets the callback find the window already shut.
      auto renamed = renamed_;
      Close();
      if (renamed) renamed();
      return;
    }
    case NameAnswer::Kind::Refused:
      Refuse(strings.Format("leaderboard.nameRefused", {{"reason", answer.reason}}));
      return;
    case NameAnswer::Kind::Unreachable:
      Refuse(strings.Get("leaderboard.nameUnreachable"));
      return;
  }
}

void LeaderboardNameEditor::Refuse(std::string text) {
  shows_ = Shows::Refused;
  if (reason) reason->text = std::move(text);
  ShowControls();
}

// Derives every control from shows_, so callers change shows_ first. The reason line doubles as
// the progress text, which means reasonText() also returns the sending message while a request is
// out.
void LeaderboardNameEditor::ShowControls() {
  const bool sending = shows_ == Shows::Sending;
  if (reason) {
    if (sending) reason->text = engine::Localization::Instance().Get("leaderboard.nameSending");
    reason->gameObject().SetActive(shows_ == Shows::Refused || sending);
  }
  if (ok) ok->interactable = !sending;
  if (engine::InputField* f = field.Get()) f->interactable = !sending;
}

std::string LeaderboardNameEditor::reasonText() const {
  return reason && reason->gameObject().activeSelf() ? reason->text : std::string();
}

void LeaderboardNameEditor::LateUpdate() {
  // Compares each frame instead of listening for edits. Going back to Editing hides the reason
  // through ShowControls, and nothing is checked again until the next Submit.
  if (shows_ == Shows::Refused && field && field->text != refusedName_) {
    shows_ = Shows::Editing;
    ShowControls();
  }
}

}  // namespace aerolune
