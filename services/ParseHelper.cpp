// The remote configuration: blocking fetch, stored answer, fallback and refetch on resume.
// Relies on HttpsClient, Settings, Preferences, ScreenSleep, WallClock and the engine log.
#include "services/ParseHelper.h"

#include <chrono>

#include "engine/platform/HttpsClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ScreenSleep.h"
#include "engine/platform/Settings.h"

namespace aerolune {

void ParseHelper::Awake() {
  engine::ScreenSleep::Instance().NeverSleep();
  // Counts as the last pause until there is one, so an early resume is measured from here.
  timePaused_ = engine::WallClock::Instance().Now();
  RequestParseConfig();
}

void ParseHelper::OnApplicationPause(bool paused) {
  if (paused) {
    timePaused_ = engine::WallClock::Instance().Now();
    return;
  }
  if (RefetchDue()) RequestParseConfig();
}

bool ParseHelper::RefetchDue() const {
  const auto now = engine::WallClock::Instance().Now();
  const double hours = std::chrono::duration<double>(now - timePaused_).count() / 3600.0;
  return hours > kRefetchAfterHours;
}

std::optional<ParseHelper::ConfigRequest> ParseHelper::BuildConfigRequest() {
  const engine::Settings& settings = engine::Settings::Instance();
  std::string server = settings.GetString("config.server", "");
  while (!server.empty() && server.back() == '/') server.pop_back();
  if (server.empty()) return std::nullopt;
  // The id is a key: it goes into the header and nowhere else, never into the log.
  const std::string appId = settings.GetString("config.appId", "");
  return ConfigRequest{server + kConfigPath, {{kAppIdHeader, appId}}};
}

void ParseHelper::RequestParseConfig() {
  // A replayed run takes the configuration its recording says applied, as if the server had
  // answered with it: the replay must not depend on what a server says today.
  if (const std::string recorded = engine::Settings::Instance().GetString(kRecordedSetting, "");
      !recorded.empty()) {
    engine::Preferences::Instance().SetString(kPreferenceKey, recorded);
    Apply(recorded);
    engine::Log::Info("ParseHelper: the recorded configuration applied");
    return;
  }
  const std::optional<ConfigRequest> request = BuildConfigRequest();
  if (!request) {
    ApplyFallback("no configuration server is set");
    return;
  }
  const engine::HttpResponse response =
      engine::HttpsClient::Instance().Get(request->url, request->headers);

  if (!response.error.empty()) {
    ApplyFallback(response.error);
    return;
  }
  if (!response.Succeeded()) {
    ApplyFallback(fmt::format("the server answered with status {}", response.status));
    return;
  }
  const std::optional<std::string> text = RemoteConfig::TextFromBody(response.body);
  if (!text) {
    ApplyFallback("the answer holds no params object");
    return;
  }
  engine::Preferences::Instance().SetString(kPreferenceKey, *text);
  Apply(*text);
  const std::string& url = request->url;
  engine::Log::Infof("ParseHelper: configuration from {} applied",
                     url.substr(0, url.size() - std::char_traits<char>::length(kConfigPath)));
}

float ParseHelper::SendRateUsDelay(bool shown) const {
  return shown ? config_.rateUsInitialDelay : config_.rateUsIntervalDelay;
}

void ParseHelper::ApplyFallback(const std::string& reason) {
  // Never shown to the player: the game simply runs on the last known values.
  engine::Log::Infof("ParseHelper: {}; using the stored configuration", reason);
  Apply(engine::Preferences::Instance().GetString(kPreferenceKey,
                                                  std::string(RemoteConfig::kBuiltInText)));
}

void ParseHelper::Apply(const std::string& text) {
  config_.Apply(text);
  appliedTexts_.push_back(text);
}

}  // namespace aerolune
