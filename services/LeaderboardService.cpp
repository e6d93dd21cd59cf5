// The leaderboard service: anonymous sign-in, the cloud functions, the offline queue and the
// pages. Relies on AsyncHttps (answers arrive on the main thread), Settings, Preferences,
// WallClock, the engine log and the queue rule of rules/LeaderboardQueue.
#include "services/LeaderboardService.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

#include "engine/platform/AsyncHttps.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WallClock.h"
#include "rules/LeaderboardQueue.h"
#include "rules/SavedKeys.h"

namespace aerolune {

namespace {

// Where Parse Server answers under the server's address (the configuration's path too).
constexpr const char* kParsePath = "/aerolune";
// Parse's code for a session token it does not know (expired, or the user was removed).
constexpr int kInvalidSession = 209;

// Put in front of this service's log lines; the one about a second instance in Awake goes without
// it.
constexpr const char* kTag = "LeaderboardService: ";

// A random anonymous id in the UUID form Parse's anonymous provider expects. Not from the
// game's random source: a run must not depend on whether this process signed in.
std::string NewAnonymousId() {
  // Each x becomes a random hex digit, while the dashes and the fixed 4, the UUID version, are
  // skipped. The y must carry the variant bits, so it is cut to 8, 9, a or b: a draw of 13 gives
  // 13 & 3 = 1, then 1 | 8 = 9.
  std::random_device device;
  std::uniform_int_distribution<int> nibble(0, 15);
  std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
  for (char& c : id) {
    if (c != 'x' && c != 'y') continue;
    const int v = c == 'y' ? (nibble(device) & 3) | 8 : nibble(device);
    c = "0123456789abcdef"[v];
  }
  return id;
}

// Anything but an array gives no rows, and entries that are not objects are skipped. A field
// missing from an entry takes the default given here, so a row without "me" counts as another
// player's.
std::vector<LeaderboardRow> Rows(const nlohmann::json& entries) {
  std::vector<LeaderboardRow> rows;
  if (!entries.is_array()) return rows;
  for (const nlohmann::json& e : entries) {
    if (!e.is_object()) continue;
    LeaderboardRow row;
    row.rank = e.value("rank", int64_t{0});
    row.name = e.value("name", std::string());
    row.score = e.value("score", int64_t{0});
    row.isPlayer = e.value("me", false);
    rows.push_back(std::move(row));
  }
  return rows;
}

// The answer's JSON, or a null one for a body that is not JSON.
nlohmann::json Json(const std::string& body) {
  // With the false argument the parser returns a discarded value instead of throwing. That is
  // turned into null, so callers need only test is_object().
  nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  return doc.is_discarded() ? nlohmann::json() : doc;
}

// The server's own words for a refusal, or its status.
std::string Reason(const engine::HttpResponse& r) {
  const nlohmann::json doc = Json(r.body);
  if (doc.is_object() && doc.contains("error") && doc["error"].is_string())
    return doc["error"].get<std::string>();
  return fmt::format("status {}", r.status);
}

}  // namespace

std::string_view LeaderboardService::StateName(State state) {
  switch (state) {
    case State::Off:
      return "off";
    case State::SigningIn:
      return "signingIn";
    case State::Online:
      return "online";
    case State::Offline:
      return "offline";
  }
  // Reached only by a value outside the enumeration, as the switch covers every state.
  return "off";
}

// The queued number is taken from the queue on each call; counts_ itself only keeps the submitted
// and failed totals.
LeaderboardService::Counts LeaderboardService::counts() const {
  Counts c = counts_;
  c.queued = static_cast<int>(queue_.size());
  return c;
}

// The period's numeric value is the index, so the enumerators must run from 0 to one less than the
// size of kLeaderboardPeriods.
const LeaderboardPage& LeaderboardService::page(LeaderboardPeriod period) const {
  return pages_[static_cast<size_t>(period)];
}

void LeaderboardService::StorePage(LeaderboardPage page) {
  // Read before the move below, because the signal still needs it afterwards. The signal comes
  // last, so a listener that calls page(period) gets the new page.
  const LeaderboardPeriod period = page.period;
  pages_[static_cast<size_t>(period)] = std::move(page);
  pageChanged.Emit(period);
}

void LeaderboardService::Awake() {
  // The second instance returns before anything is loaded and its state stays Off, so its requests
  // and submissions do nothing.
  if (instance && instance.Get() != this) {
    engine::Log::Error("A second LeaderboardService was created; the first one stays");
    return;
  }
  instance = this;
  for (LeaderboardPeriod p : kLeaderboardPeriods) pages_[static_cast<size_t>(p)].period = p;
  const engine::Settings& settings = engine::Settings::Instance();
  // Trailing slashes are dropped because kParsePath begins with one: "host/" becomes "host" and
  // joins as "host/aerolune". A value made only of slashes ends up empty and leaves the service
  // off.
  server_ = settings.GetString(kServerSetting, "");
  while (!server_.empty() && server_.back() == '/') server_.pop_back();
  if (server_.empty()) return;  // off: no request, no preference touched
  appId_ = settings.GetString("config.appId", "");
  state_ = State::SigningIn;
  auto& prefs = engine::Preferences::Instance();
  playerName_ = prefs.GetString(saved::kLeaderboardName.name, saved::kLeaderboardName.fallback);
  session_ = prefs.GetString(saved::kLeaderboardSession.name, saved::kLeaderboardSession.fallback);
  LoadQueue();
}

void LeaderboardService::OnDestroy() {
  // A rejected second instance must not clear the reference to the first one when it is destroyed.
  if (instance.Get() == this) instance.Reset();
}

// The flag is stored even while the service is off; the log line and the offline marks need a
// server. The pages are marked without emitting pageChanged.
void LeaderboardService::SetRequestsAllowed(bool allowed, const std::string& why) {
  requestsAllowed_ = allowed;
  if (!allowed && isOn()) {
    engine::Log::Infof("{}no request is sent: {}", kTag, why);
    state_ = State::Offline;
    for (LeaderboardPage& p : pages_) p.offline = true;
  }
}

void LeaderboardService::SetSubmissionsAllowed(bool allowed, const std::string& why) {
  submissionsAllowed_ = allowed;
  if (!allowed && isOn()) engine::Log::Infof("{}this process sends no runs: {}", kTag, why);
}

void LeaderboardService::Start() {
  if (!isOn() || !requestsAllowed_) return;
  // Forgetting the earlier attempts makes every queued run eligible for Flush once more.
  attempted_.clear();
  Connect();
}

void LeaderboardService::Update() {
  // The list is swapped out before it is walked. A callback that calls SetName again and is
  // refused then adds to the fresh list, to be answered next frame, instead of changing the vector
  // under the loop.
  for (auto& answer : std::exchange(pendingRefusals_, {})) answer();
}

void LeaderboardService::OnApplicationPause(bool paused) {
  if (paused || !isOn() || !requestsAllowed_) return;
  // A resume is the other moment the waiting runs go again.
  attempted_.clear();
  Connect();
}

// A sign-in under way finishes by calling SignedIn itself, so a second request is not started. A
// stored session skips the sign-in, and the first call made with it shows whether the server still
// accepts it.
void LeaderboardService::Connect() {
  if (signingIn_) return;
  if (session_.empty()) {
    SignIn();
    return;
  }
  SignedIn();
}

void LeaderboardService::SignIn() {
  auto& prefs = engine::Preferences::Instance();
  std::string id = prefs.GetString(saved::kLeaderboardId.name, saved::kLeaderboardId.fallback);
  if (id.empty()) {
    // The id is stored before the request goes out. If no answer comes, the next attempt signs in
    // with the same id, and so as the same anonymous user.
    id = NewAnonymousId();
    prefs.SetString(saved::kLeaderboardId.name, id);
  }
  signingIn_ = true;
  // The service may be destroyed before the answer arrives, so the handlers here hold a Ref and
  // check it instead of capturing a bare this.
  engine::Ref<LeaderboardService> self(this);
  const nlohmann::json body = {{"authData", {{"anonymous", {{"id", id}}}}}};
  Post("/users", body, false, [self](const engine::HttpResponse& r) {
    LeaderboardService* s = self.Get();
    if (!s) return;
    s->signingIn_ = false;
    // A transport error, a 5xx status or 429 (too many requests) counts as unreachable, a passing
    // condition. Other failures fall through to the refusal below. In both cases the calls in
    // retryAfterSignIn_ stay there until a later sign-in succeeds.
    if (!r.error.empty() || r.status >= 500 || r.status == 429) {
      s->Unreachable(r.error.empty() ? Reason(r) : r.error);
      return;
    }
    const nlohmann::json doc = Json(r.body);
    if (!r.Succeeded() || !doc.is_object() || !doc.contains("sessionToken") ||
        !doc["sessionToken"].is_string()) {
      engine::Log::Errorf("{}the server refused the sign-in: {}", kTag, Reason(r));
      s->state_ = State::Offline;
      return;
    }
    s->session_ = doc["sessionToken"].get<std::string>();
    engine::Preferences::Instance().SetString(saved::kLeaderboardSession.name, s->session_);
    if (doc.contains("displayName") && doc["displayName"].is_string()) {
      s->playerName_ = doc["displayName"].get<std::string>();
      engine::Preferences::Instance().SetString(saved::kLeaderboardName.name, s->playerName_);
    }
    engine::Log::Info(std::string(kTag) + "signed in");
    // Runs after session_ is set, since Post reads the token when each call is sent. The list is
    // emptied first, so each waiting call goes out once.
    for (auto& retry : std::exchange(s->retryAfterSignIn_, {})) retry();
    s->SignedIn();
  });
}

// Both ways of connecting end here, with a fresh session or a stored one. The queue and the wanted
// pages wait for this first answer, so nothing is sent on a session that turns out to have ended.
void LeaderboardService::SignedIn() {
  engine::Ref<LeaderboardService> self(this);
  // Asking for the player's own standing shows whether the session still holds, and gives
  // the name the board shows.
  Call("myRank", {{"period", "all"}}, [self](Outcome outcome, const nlohmann::json& result) {
    LeaderboardService* s = self.Get();
    if (!s || outcome != Outcome::Answered) return;
    s->state_ = State::Online;
    if (result.is_object() && result.contains("name") && result["name"].is_string()) {
      s->playerName_ = result["name"].get<std::string>();
      engine::Preferences::Instance().SetString(saved::kLeaderboardName.name, s->playerName_);
    }
    s->Flush();
    // Taken out of the member first, so a Refresh that has to wait from now on is noted for the
    // next connection.
    const std::set<LeaderboardPeriod> wanted = std::exchange(s->refreshWanted_, {});
    for (LeaderboardPeriod p : wanted) s->FetchPage(p);
  });
}

// Shared by the sign-in and the cloud functions. The sign-in passes withSession as false because
// it has no token yet. An answer is handed to done whatever its status; judging it is left to the
// caller.
void LeaderboardService::Post(const std::string& path, const nlohmann::json& body, bool withSession,
                              std::function<void(const engine::HttpResponse&)> done) {
  engine::HttpRequest request;
  request.url = server_ + kParsePath + path;
  request.post = true;
  request.body = body.dump();
  request.headers = {{"X-Parse-Application-Id", appId_}, {"Content-Type", "application/json"}};
  if (withSession) request.headers.push_back({"X-Parse-Session-Token", session_});
  engine::AsyncHttps::Instance().Send(
      std::move(request), [done = std::move(done)](engine::HttpResponse r) { done(r); });
}

// Sorts each answer into three outcomes: Answered with the "result" part, Refused with the whole
// document, or Unreachable with null. When the session has ended, answer is not called yet but
// travels with the retry, so the caller sees only the final outcome.
void LeaderboardService::Call(const std::string& name, nlohmann::json params, Answer answer,
                              bool retried) {
  engine::Ref<LeaderboardService> self(this);
  Post("/functions/" + name, params, true,
       [self, name, params, answer = std::move(answer), retried](const engine::HttpResponse& r) {
         LeaderboardService* s = self.Get();
         if (!s) return;
         if (!r.error.empty() || r.status >= 500 || r.status == 429) {
           // Comes before answer, so the caller's handler already finds the state Offline and the
           // pages marked.
           s->Unreachable(r.error.empty() ? Reason(r) : r.error);
           answer(Outcome::Unreachable, nlohmann::json());
           return;
         }
         const nlohmann::json doc = Json(r.body);
         if (r.Succeeded()) {
           s->state_ = State::Online;
           answer(Outcome::Answered,
                  doc.is_object() && doc.contains("result") ? doc["result"] : nlohmann::json());
           return;
         }
         if (doc.is_object() && doc.value("code", 0) == kInvalidSession && !retried) {
           // The stored session is gone on the server: a new sign-in, then the call again.
           s->session_.clear();
           // The stored token is overwritten too; otherwise the next Awake would load the ended
           // session again.
           engine::Preferences::Instance().SetString(saved::kLeaderboardSession.name, "");
           engine::Log::Info(std::string(kTag) +
                             "the session ended on the server; signing in again");
           s->signingIn_ = false;
           s->SignIn();
           // The call waits for the new session: it goes again once sign-in has answered.
           s->retryAfterSignIn_.push_back([self, name, params, answer]() mutable {
             if (LeaderboardService* again = self.Get())
               again->Call(name, std::move(params), std::move(answer), true);
           });
           return;
         }
         // A refusal is the server's verdict on what was asked, not a fault of the game.
         engine::Log::Infof("{}{} was refused: {}", kTag, name, Reason(r));
         answer(Outcome::Refused, doc);
       });
}

// The message is logged only on the change to Offline, so repeated failures do not fill the log.
// Likewise pageChanged is emitted only for pages that were not yet marked.
void LeaderboardService::Unreachable(const std::string& reason) {
  if (state_ != State::Offline)
    engine::Log::Infof("{}the server cannot be reached ({}); {} run(s) wait", kTag, reason,
                       queue_.size());
  state_ = State::Offline;
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i].offline) continue;
    pages_[i].offline = true;
    pageChanged.Emit(pages_[i].period);
  }
}

// Wall-clock time in milliseconds since the epoch, the unit achievedAtMs is compared in when
// AddPendingRow sorts runs into days and weeks.
int64_t LeaderboardService::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(engine::WallClock::Instance().Now().time_since_epoch())
      .count();
}

void LeaderboardService::LoadQueue() {
  auto& prefs = engine::Preferences::Instance();
  const std::string text =
      prefs.GetString(saved::kLeaderboardQueue.name, saved::kLeaderboardQueue.fallback);
  // Runs that could be read are kept even when others could not; the problems decide only whether
  // the original text is set aside.
  ParsedQueue parsed = ParseQueue(text);
  if (!parsed.problems.empty()) {
    for (const std::string& p : parsed.problems)
      engine::Log::Errorf("{}preference \"{}\": {}; kept aside under \"{}\"", kTag,
                          saved::kLeaderboardQueue.name, p, saved::kLeaderboardQueueUnread.name);
    // The text as it was stays, so nothing of it is lost when the queue is written again.
    prefs.SetString(saved::kLeaderboardQueueUnread.name, text);
  }
  queue_ = std::move(parsed.runs);
}

void LeaderboardService::SaveQueue() {
  engine::Preferences::Instance().SetString(saved::kLeaderboardQueue.name, FormatQueue(queue_));
}

void LeaderboardService::QueueRun(const UnsentRun& run) {
  if (!submissionsAllowed()) return;
  // The qualified name is needed: inside the class, plain QueueRun means this method, not the free
  // function that applies the queue rule. The result is saved at once, so the run survives the end
  // of the process.
  queue_ = aerolune::QueueRun(std::move(queue_), run, NowMs());
  SaveQueue();
}

void LeaderboardService::SubmitRun(const UnsentRun& run) {
  if (!isOn()) return;
  if (!submissionsAllowed_) return;
  // The run is stored before any request is tried, so a failed send or an early exit does not lose
  // it. With requests switched off it simply stays in the queue.
  QueueRun(run);
  if (!requestsAllowed_) return;
  if (session_.empty() || state_ == State::SigningIn) {
    Connect();  // the queue goes once the session is there
    return;
  }
  Flush();
}

void LeaderboardService::Flush() {
  if (!requestsAllowed_ || session_.empty()) return;
  // Walks a copy, as the answers to Send replace queue_. A run already in attempted_ is skipped,
  // so one that met an unreachable server is not sent again with every new run but waits for the
  // next start or resume.
  for (const UnsentRun& run : std::vector<UnsentRun>(queue_)) {
    if (std::any_of(attempted_.begin(), attempted_.end(),
                    [&](const UnsentRun& a) { return SameRun(a, run); }))
      continue;
    attempted_.push_back(run);
    Send(run);
  }
}

void LeaderboardService::Send(const UnsentRun& run) {
  engine::Ref<LeaderboardService> self(this);
  // The seed travels as text. A reader that holds JSON numbers as doubles keeps integers exact
  // only up to 2^53, so 9007199254740993 would arrive as 9007199254740992.
  const nlohmann::json params = {{"score", run.score},
                                 {"frames", run.frames},
                                 {"seed", std::to_string(run.seed)},
                                 {"version", run.version},
                                 {"recording", run.recording}};
  Call("submitRun", params, [self, run](Outcome outcome, const nlohmann::json& result) {
    LeaderboardService* s = self.Get();
    if (!s || outcome == Outcome::Unreachable) return;  // it waits for the next start or resume
    // Both a success and a refusal take the run out of the queue, since the server has given its
    // answer. A refused run is only counted and is not sent again.
    s->queue_ = RemoveRun(std::move(s->queue_), run);
    s->SaveQueue();
    if (outcome == Outcome::Refused) {
      ++s->counts_.failed;
      return;
    }
    ++s->counts_.submitted;
    // The run moves from the queue to pending_, so AddPendingRow can still show it until the
    // server reports nothing left to verify. The pages already loaded are then fetched again.
    s->pending_.push_back(run);
    engine::Log::Infof("{}run of score {} sent ({})", kTag, run.score,
                       result.is_object() ? result.value("status", std::string("pending"))
                                          : std::string("pending"));
    for (const LeaderboardPage& p : s->pages_)
      if (p.loaded) s->FetchPage(p.period);
  });
}

void LeaderboardService::Refresh(LeaderboardPeriod period) {
  if (!isOn()) return;
  if (!requestsAllowed_ || session_.empty() || state_ == State::SigningIn) {
    // The wish is kept in a set, so asking twice for a period before the session is ready fetches
    // it once. SignedIn works through the set.
    refreshWanted_.insert(period);
    if (requestsAllowed_) Connect();
    return;
  }
  FetchPage(period);
}

// Three calls run one after another: the top rows, the rows around the player, then the player's
// standing. If either of the first two fails, the stored page stays. The third only decides
// whether pending_ can be emptied, so the page is stored even when it fails.
void LeaderboardService::FetchPage(LeaderboardPeriod period) {
  engine::Ref<LeaderboardService> self(this);
  const std::string name(LeaderboardPeriodName(period));
  Call("topScores", {{"period", name}, {"limit", kTopRows}},
       [self, period, name](Outcome outcome, const nlohmann::json& top) {
         LeaderboardService* s = self.Get();
         if (!s || outcome != Outcome::Answered) return;
         s->Call("aroundMe", {{"period", name}},
                 [self, period, top](Outcome outcome, const nlohmann::json& around) {
                   LeaderboardService* s = self.Get();
                   if (!s || outcome != Outcome::Answered) return;
                   LeaderboardPage page;
                   page.period = period;
                   page.loaded = true;
                   // Accepts either an object with "entries" or the bare array as the result.
                   page.top = Rows(top.is_object() ? top.value("entries", nlohmann::json()) : top);
                   const bool inTop = std::any_of(page.top.begin(), page.top.end(),
                                                  [](const auto& r) { return r.isPlayer; });
                   // Rows around the player are left out when the top already shows the player, so
                   // the same standing does not appear twice.
                   if (!inTop && around.is_object())
                     page.aroundPlayer = Rows(around.value("entries", nlohmann::json()));
                   // The count of the player's runs still waiting for the verifier: none
                   // left means every run sent has its verdict and is on the board or not.
                   s->Call("myRank", {{"period", std::string(LeaderboardPeriodName(period))}},
                           [self, page = std::move(page)](Outcome outcome,
                                                          const nlohmann::json& mine) mutable {
                             LeaderboardService* s = self.Get();
                             if (!s) return;
                             // A missing count reads as 1, which keeps the pending runs. They are
                             // cleared before AddPendingRow, so a run with its verdict is no
                             // longer drawn as pending; runs still in queue_ are considered all
                             // the same.
                             if (outcome == Outcome::Answered && mine.is_object() &&
                                 mine.value("pending", 1) == 0)
                               s->pending_.clear();
                             s->AddPendingRow(page);
                             s->StorePage(std::move(page));
                           });
                 });
       });
}

void LeaderboardService::AddPendingRow(LeaderboardPage& page) const {
  const int64_t now = NowMs();
  // Days and weeks are counted in UTC. A run from 23:59 UTC yesterday is left out of today's page
  // but may still count for this week's.
  auto counts = [&](const UnsentRun& r) {
    switch (page.period) {
      case LeaderboardPeriod::AllTime:
        return true;
      case LeaderboardPeriod::Week:
        return UtcWeekNumber(r.achievedAtMs) == UtcWeekNumber(now);
      case LeaderboardPeriod::Day:
        return UtcDayNumber(r.achievedAtMs) == UtcDayNumber(now);
    }
    return false;
  };
  // Points into pending_ or queue_, which this const method does not change, so the pointer stays
  // valid to the end.
  const UnsentRun* best = nullptr;
  for (const std::vector<UnsentRun>* list : {&pending_, &queue_})
    for (const UnsentRun& r : *list)
      if (counts(r) && (!best || BetterRun(r, *best))) best = &r;
  if (!best) return;
  // Starts below any real score, so a pending run of 0 points still gets a row when the board has
  // none for the player.
  int64_t onBoard = -1;
  for (const std::vector<LeaderboardRow>* rows : {&page.top, &page.aroundPlayer})
    for (const LeaderboardRow& r : *rows)
      if (r.isPlayer) onBoard = std::max(onBoard, r.score);
  if (best->score <= onBoard) return;  // the board already shows as much

  LeaderboardRow row;
  row.name = playerName_;
  row.score = best->score;
  row.isPlayer = true;
  row.pending = true;
  // Among the top when its score reaches them, else with the rows around the player.
  const bool intoTop = page.aroundPlayer.empty() || static_cast<int>(page.top.size()) < kTopRows ||
                       best->score > page.top.back().score;
  // An empty top has fewer than kTopRows rows, so the condition above never reaches back() on it.
  // With 20 rows ending at 500, a run of 600 joins the top, while one of 400 goes among the rows
  // around the player if there are any.
  std::vector<LeaderboardRow>& rows = intoTop ? page.top : page.aroundPlayer;
  const auto at = std::find_if(rows.begin(), rows.end(),
                               [&](const LeaderboardRow& r) { return r.score < row.score; });
  // Goes before the first lower score and so after equal ones: 700 into 900, 700, 500 lands third.
  // With no lower score it goes at the end. A full top grows to 21 rows, as none is removed.
  rows.insert(at, std::move(row));
}

}  // namespace aerolune
