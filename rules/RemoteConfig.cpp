// Applying a configuration text to the eight remote settings, and reading a server answer.
// Relies on std::from_chars for numbers and nlohmann::ordered_json to keep the server's order.
#include "rules/RemoteConfig.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <vector>

namespace aerolune {

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

template <typename T>
bool ReadNumber(std::string_view text, T& out) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

}  // namespace

void RemoteConfig::Apply(std::string_view text) {
  for (std::string_view entry : Split(text, ',')) {
    const std::vector<std::string_view> parts = Split(entry, ':');
    if (parts.size() < 2) continue;
    const std::string_view key = parts[0];
    const std::string_view value = parts[1];
    if (key == "\"interstitial_enabled\"")
      interstitialEnabled = value == "true";
    else if (key == "\"interstitial_intitial_delay\"")
      ReadNumber(value, interstitialIntitialDelay);
    else if (key == "\"interstitial_interval_delay\"")
      ReadNumber(value, interstitialIntervalDelay);
    else if (key == "\"rate_us_enabled\"")
      rateUsEnabled = value == "true";
    else if (key == "\"rate_us_show_limit\"")
      ReadNumber(value, rateUsShowLimit);
    else if (key == "\"rate_us_session_delay\"")
      ReadNumber(value, rateUsSessionDelay);
    else if (key == "\"rate_us_initial_delay\"")
      ReadNumber(value, rateUsInitialDelay);
    else if (key == "\"rate_us_interval_delay\"")
      ReadNumber(value, rateUsIntervalDelay);
  }
}

std::optional<std::string> RemoteConfig::TextFromBody(const std::string& body) {
  // Current servers add a "masterKeyOnly" object after params; cutting the body at fixed
  // places would glue a brace to the last value and let those flags overwrite real ones.
  const auto doc = nlohmann::ordered_json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  const auto params = doc.find("params");
  if (params == doc.end() || !params->is_object()) return std::nullopt;
  std::string text;
  try {
    for (const auto& [key, value] : params->items()) {
      if (!text.empty()) text += ',';
      text += nlohmann::ordered_json(key).dump();
      text += ':';
      text += value.dump();
    }
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;  // text that is not valid UTF-8 cannot be written back out
  }
  return text;
}

}  // namespace aerolune
