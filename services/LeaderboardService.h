// The online leaderboard: signs the player in, sends finished runs, and keeps the pages the
// leaderboard screen shows. Off (every call a no-op, no request) unless the setting
// leaderboard.server names a server. Relies on the asynchronous HTTPS requests of the
// engine's platform layer, the settings and the preferences.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "rules/Leaderboard.h"

namespace aerolune {

class LeaderboardService : public engine::Behaviour {
 public:
  static constexpr const char* kServerSetting = "leaderboard.server";

  enum class State {
    Off,        // no server is set
    SigningIn,  // the first sign-in has not been answered
    Online,     // the last request was answered
    Offline,    // the last request failed; pages are the last ones answered
  };

  // The one service, a documented singleton; null while none exists.
  static inline engine::Ref<LeaderboardService> instance;

  bool enabled() const { return state_ != State::Off; }
  State state() const { return state_; }
  // The name the board shows for this player ("Pilot-1234" until changed).
  const std::string& playerName() const { return playerName_; }

  // The last page of period, with the player's unverified run marked pending. Never blocks.
  const LeaderboardPage& page(LeaderboardPeriod period) const;
  // Asks the server for period's page again; pageChanged tells when it (or its failure) is in.
  void Refresh(LeaderboardPeriod period);
  // Puts an answered page in place and emits pageChanged (the answer handler's way in).
  void StorePage(LeaderboardPage page);
  // Fires on the main thread whenever a page (or its offline mark) changes.
  engine::Signal<LeaderboardPeriod> pageChanged;

  // Asks the server to show name for this player from now on. done runs on the main thread
  // in a later frame with "" once the server took it (playerName() is then name), else the
  // reason it was refused or could not be sent.
  void SetName(std::string name, std::function<void(std::string refusal)> done);

 private:
  State state_ = State::Off;
  std::string playerName_;
  std::array<LeaderboardPage, kLeaderboardPeriods.size()> pages_;
};

}  // namespace aerolune
