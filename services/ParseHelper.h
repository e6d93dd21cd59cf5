// The remote configuration: fetched at creation and after a long pause, else the last answer.
// Relies on HttpsClient, Settings, Preferences ("ParseConfig"), ScreenSleep and WallClock.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/HttpsClient.h"
#include "engine/platform/WallClock.h"
#include "rules/RemoteConfig.h"
#include "rules/SavedKeys.h"

namespace aerolune {

class ParseHelper : public engine::Behaviour {
 public:
  static constexpr const char* kPreferenceKey = saved::kParseConfig.name;
  static constexpr const char* kConfigPath = "/aerolune/config";
  static constexpr const char* kAppIdHeader = "X-Parse-Application-Id";
  // A configuration text applied in place of every fetch (a replayed recording carries it).
  static constexpr const char* kRecordedSetting = "config.recorded";
  // A resume later than this after the pause fetches again.
  static constexpr double kRefetchAfterHours = 2.0;

  bool interstitialEnabled() const { return config_.interstitialEnabled; }
  float interstitialIntitialDelay() const { return config_.interstitialIntitialDelay; }
  float interstitialIntervalDelay() const { return config_.interstitialIntervalDelay; }
  bool rateUsEnabled() const { return config_.rateUsEnabled; }
  int rateUsShowLimit() const { return config_.rateUsShowLimit; }
  float rateUsSessionDelay() const { return config_.rateUsSessionDelay; }
  float rateUsInitialDelay() const { return config_.rateUsInitialDelay; }
  float rateUsIntervalDelay() const { return config_.rateUsIntervalDelay; }
  const RemoteConfig& config() const { return config_; }
  // Every configuration text applied since creation, in order (each applies over the last).
  const std::vector<std::string>& appliedTexts() const { return appliedTexts_; }

  // Blocks until the answer is applied or the fallback is. The server is the setting
  // config.server (empty: no request at all), the id the setting config.appId.
  void RequestParseConfig();

  struct ConfigRequest {
    std::string url;
    engine::HttpHeaders headers;
  };
  // The request RequestParseConfig makes, from the settings; nullopt when no server is set.
  // A platform that fetches ahead (the browser) asks for the same one here.
  static std::optional<ConfigRequest> BuildConfigRequest();
  // Whether a resume now, after the last pause, fetches again: the one rule, which the
  // browser also asks before it fetches ahead of a resume.
  bool RefetchDue() const;
  // The delay before the next rate-us prompt: the first one when shown, else the interval.
  float SendRateUsDelay(bool shown) const;

  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  void ApplyFallback(const std::string& reason);
  void Apply(const std::string& text);

  RemoteConfig config_;
  std::vector<std::string> appliedTexts_;
  engine::WallClock::TimePoint timePaused_{};
};

}  // namespace aerolune
