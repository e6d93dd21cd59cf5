// LeaderboardNameEditor: the small window over the leaderboard where the player changes the
// name the board shows: a text field, OK and cancel; a name the rule refuses, or the server
// refuses, or that cannot be sent, stays open with the reason shown.
// Relies on the name rule, InputField, the game's font, Localization and a send call that the
// leaderboard screen routes to its feed.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "rules/BoardName.h"
#include "ui/LeaderboardFeed.h"

namespace aerolune {

class LeaderboardNameEditor : public engine::Behaviour {
 public:
  using Send = std::function<void(std::string name, std::function<void(NameAnswer)> done)>;

  enum class Shows { Closed, Editing, Sending, Refused };

  // Authored in the template.
  engine::Ref<engine::InputField> field;
  engine::Ref<engine::Text> reason;
  engine::Ref<engine::Button> ok;
  engine::Ref<engine::Button> cancel;

  // Shows the window with current in the field. send carries a checked name to the server;
  // renamed runs once it took one.
  void Open(const std::string& current, Send send, std::function<void()> renamed);
  // OK (and Enter in the field): the rule, then the server.
  void Submit();
  // Cancel, Escape in the field and the back key: closes; an answer still on its way is
  // dropped (a name the server took shows all the same, from the feed).
  void Close();

  bool isOpen() const { return shows_ != Shows::Closed; }
  Shows shows() const { return shows_; }
  // The reason shown, as the player reads it; "" when none is.
  std::string reasonText() const;

  void Awake() override;
  // A refusal goes as soon as the player changes the name it was about.
  void LateUpdate() override;

  static void Describe(engine::Fields<LeaderboardNameEditor>& f);

 private:
  void Refuse(std::string text);
  void Answered(int request, const NameAnswer& answer);
  void ShowControls();
  static std::string RuleReason(const BoardNameCheck& check);

  Send send_;
  std::function<void()> renamed_;
  Shows shows_ = Shows::Closed;
  std::string refusedName_;
  // Each send has its number; an answer to any but the last is dropped.
  int request_ = 0;
};

}  // namespace aerolune
