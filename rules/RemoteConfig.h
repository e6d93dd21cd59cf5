// The eight remote settings, the configuration text they are read from and its built-in form.
// Relies on nlohmann_json to turn a server answer into that text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace aerolune {

// Every value is false or 0 until a configuration text has been applied.
struct RemoteConfig {
  bool interstitialEnabled = false;
  float interstitialIntitialDelay = 0.0f;
  float interstitialIntervalDelay = 0.0f;
  bool rateUsEnabled = false;
  int rateUsShowLimit = 0;
  float rateUsSessionDelay = 0.0f;
  float rateUsInitialDelay = 0.0f;
  float rateUsIntervalDelay = 0.0f;

  // What applies when the server never answered: interstitials on after 300 s and then every
  // 120 s, the rate-us prompt on.
  static constexpr std::string_view kBuiltInText =
      "\"interstitial_enabled\":true,\"interstitial_intitial_delay\":300,"
      "\"interstitial_interval_delay\":120,\"rate_us_enabled\":true,\"rate_us_show_limit\":4,"
      "\"rate_us_session_delay\":90,\"rate_us_initial_delay\":14400,"
      "\"rate_us_interval_delay\":57600";

  // Configuration text: "key":value entries joined by commas. The text is split at every
  // comma and colon without regard for quotes, keys compare with their quotes and case, and
  // an unknown key, an entry without a colon or a number that does not read is skipped.
  // Keys that do not occur keep their values.
  void Apply(std::string_view text);

  // The configuration text of a server answer {"params":{...}, ...}: the members of params,
  // compact, in the server's order. Anything else (not JSON, no params object) is no answer.
  static std::optional<std::string> TextFromBody(const std::string& body);
};

}  // namespace aerolune
