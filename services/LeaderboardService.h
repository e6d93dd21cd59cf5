// The online leaderboard: signs the player in, sends finished runs, and keeps the pages the
// leaderboard screen shows. Off (every call a no-op, no request) unless the setting
// leaderboard.server names a server. Relies on the asynchronous HTTPS requests of the
// engine's platform layer, the settings and the preferences.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/platform/HttpsClient.h"
#include "rules/Leaderboard.h"

namespace aerolune {

class LeaderboardService : public engine::Behaviour {
 public:
  static constexpr const char* kServerSetting = "leaderboard.server";
  // The rows the top of a page asks for.
  static constexpr int kTopRows = 20;

  enum class State {
    Off,        // no server is set
    SigningIn,  // the first sign-in has not been answered
    Online,     // the last request was answered
    Offline,    // the last request failed; pages are the last ones answered
  };
  // "off", "signingIn", "online", "offline".
  static std::string_view StateName(State state);

  // What happened to the runs this process handed over.
  struct Counts {
    int submitted = 0;  // the server took them
    int queued = 0;     // waiting in the preferences now
    int failed = 0;     // the server refused them
  };

  // The one service, a documented singleton; null while none exists.
  static inline engine::Ref<LeaderboardService> instance;

  // Whether a server is set (state() is not Off). Not enabled(): that is the component's own
  // switch, which the engine asks before it runs Start and Update.
  bool isOn() const { return state_ != State::Off; }
  State state() const { return state_; }
  // The name the board shows for this player ("Pilot-1234" until changed).
  const std::string& playerName() const { return playerName_; }
  Counts counts() const;

  // The last page of period, with the player's unverified run marked pending. Never blocks.
  const LeaderboardPage& page(LeaderboardPeriod period) const;
  // Asks the server for period's page again; pageChanged tells when it (or its failure) is in.
  void Refresh(LeaderboardPeriod period);
  // Puts an answered page in place and emits pageChanged (the answer handler's way in).
  void StorePage(LeaderboardPage page);
  // Fires on the main thread whenever a page (or its offline mark) changes.
  engine::Signal<LeaderboardPeriod> pageChanged;

  // How this process may use the server, set by the app before the first frame. Without
  // requests (a replay) nothing at all is sent; without submissions (a flight the game did not
  // fly on the player's input) runs are neither sent nor queued. Each refusal logs why.
  void SetRequestsAllowed(bool allowed, const std::string& why);
  void SetSubmissionsAllowed(bool allowed, const std::string& why);
  bool submissionsAllowed() const { return isOn() && submissionsAllowed_; }
  // A finished run: it waits in the preferences at once and goes to the server in the
  // background; it leaves the queue when the server has answered for it.
  void SubmitRun(const UnsentRun& run);
  // A finished run that cannot be sent now (the game is closing): it waits for the next start.
  void QueueRun(const UnsentRun& run);

  // Asks the server to show name for this player from now on. done runs on the main thread
  // in a later frame with "" once the server took it (playerName() is then name), else the
  // reason it was refused or could not be sent.
  void SetName(std::string name, std::function<void(std::string refusal)> done);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  enum class Outcome { Answered, Refused, Unreachable };
  using Answer = std::function<void(Outcome, const nlohmann::json&)>;

  // Signs in when there is no session, then sends what waits (once since start or resume).
  void Connect();
  void SignIn();
  void SignedIn();
  // A cloud function; a session the server no longer knows signs in again and calls once more.
  void Call(const std::string& name, nlohmann::json params, Answer answer, bool retried = false);
  void Post(const std::string& path, const nlohmann::json& body, bool withSession,
            std::function<void(const engine::HttpResponse&)> done);
  void Unreachable(const std::string& reason);
  void Flush();
  void Send(const UnsentRun& run);
  void SaveQueue();
  void LoadQueue();
  void FetchPage(LeaderboardPeriod period);
  // The player's best unverified run for period into page, where its score puts it.
  void AddPendingRow(LeaderboardPage& page) const;
  int64_t NowMs() const;

  State state_ = State::Off;
  std::string playerName_;
  std::array<LeaderboardPage, kLeaderboardPeriods.size()> pages_;

  std::string server_;
  std::string appId_;
  std::string session_;  // never logged
  bool requestsAllowed_ = true;
  bool submissionsAllowed_ = true;
  bool signingIn_ = false;
  std::vector<UnsentRun> queue_;
  // Runs sent since the last start or resume: each goes once per start or resume.
  std::vector<UnsentRun> attempted_;
  // Runs the server took that the board does not show yet.
  std::vector<UnsentRun> pending_;
  std::set<LeaderboardPeriod> refreshWanted_;
  // Calls that met an ended session, sent again once the new sign-in has answered.
  std::vector<std::function<void()>> retryAfterSignIn_;
  // Answers given without asking the server, run at the next frame as a server's would be.
  std::vector<std::function<void()>> pendingRefusals_;
  Counts counts_;
};

}  // namespace aerolune
