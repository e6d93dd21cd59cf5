// A Parse Server stand-in behind the asynchronous HTTPS client: anonymous sign-up, the
// leaderboard's cloud functions with a session check, and a switch that makes it unreachable.
// Relies on AsyncHttps's transport seam; answers come from its worker thread, under a lock.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/AsyncHttps.h"

namespace aerolune::test {

class FakeParseServer {
 public:
  // Not a real token; long and odd enough to grep for in logs and recordings.
  static constexpr const char* kToken = "r:fakeSessionToken5c1d9e0b7a";

  struct Seen {
    std::string path;  // below the server, e.g. "/aerolune/functions/submitRun"
    nlohmann::json body;
  };

  // Installs itself as the game's asynchronous client until it goes.
  FakeParseServer() {
    engine::AsyncHttps::SetInstance(std::make_unique<engine::AsyncHttps>(
        [state = state_](const engine::HttpRequest& r, const engine::HttpsOptions&) {
          return state->Answer(r);
        }));
  }
  ~FakeParseServer() { engine::AsyncHttps::SetInstance(nullptr); }
  FakeParseServer(const FakeParseServer&) = delete;
  FakeParseServer& operator=(const FakeParseServer&) = delete;

  void SetReachable(bool reachable) {
    std::lock_guard lock(state_->mutex);
    state_->reachable = reachable;
  }
  std::vector<Seen> requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->seen;
  }
  // The parameters of every submitRun the server took.
  std::vector<nlohmann::json> submissions() const {
    std::vector<nlohmann::json> out;
    for (const Seen& s : requests())
      if (s.path == "/aerolune/functions/submitRun") out.push_back(s.body);
    return out;
  }
  int count(const std::string& path) const {
    int n = 0;
    for (const Seen& s : requests()) n += s.path == path;
    return n;
  }

 private:
  struct State {
    std::mutex mutex;
    bool reachable = true;
    std::vector<Seen> seen;

    engine::HttpResponse Answer(const engine::HttpRequest& r) {
      std::lock_guard lock(mutex);
      if (!reachable) return {0, "", "Couldn't connect to server"};
      const std::string base = "https://leaderboard.test";
      if (r.url.rfind(base, 0) != 0) return {0, "", "unknown host"};
      const std::string path = r.url.substr(base.size());
      auto header = [&](const std::string& name) {
        for (const auto& [n, v] : r.headers)
          if (n == name) return v;
        return std::string();
      };
      if (header("X-Parse-Application-Id").empty()) return {403, R"({"error":"unauthorized"})", ""};
      nlohmann::json body = nlohmann::json::parse(r.body, nullptr, false);
      if (path == "/aerolune/users") {
        seen.push_back({path, body});
        return {201, nlohmann::json{{"objectId", "player1"}, {"sessionToken", kToken}}.dump(), ""};
      }
      if (header("X-Parse-Session-Token") != kToken)
        return {400, R"({"code":209,"error":"Invalid session token"})", ""};
      seen.push_back({path, body});
      nlohmann::json result;
      if (path == "/aerolune/functions/myRank")
        result = {{"name", "Pilot-4242"}, {"rank", nullptr}, {"best", nullptr}, {"pending", 1}};
      else if (path == "/aerolune/functions/submitRun")
        result = {{"run", "run" + std::to_string(seen.size())}, {"status", "pending"}};
      else if (path == "/aerolune/functions/topScores")
        result = {{"entries", {{{"rank", 1}, {"name", "Ace"}, {"score", 1000}, {"me", false}}}},
                  {"cursor", nullptr}};
      else if (path == "/aerolune/functions/setName") {
        const std::string name = body.value("name", std::string());
        if (name.empty() || name.size() > 12)
          return {400, R"({"code":142,"error":"the name must be 1 to 12 characters"})", ""};
        result = {{"name", name}};
      } else if (path == "/aerolune/functions/aroundMe")
        result = {{"rank", nullptr}, {"entries", nlohmann::json::array()}};
      else
        return {404, R"({"code":141,"error":"Invalid function"})", ""};
      return {200, nlohmann::json{{"result", result}}.dump(), ""};
    }
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace aerolune::test
