// The HTTPS client singleton and the options read from the settings.
// Relies on Settings for tls.caFile and the two time-outs, HttpsCurlClient as the default
// (BrowserFetchClient in the browser).
#include "engine/platform/HttpsClient.h"

#include "engine/platform/Log.h"
#include "engine/platform/ServiceSlot.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserFetchClient.h"
using DefaultHttpsClient = engine::BrowserFetchClient;
#else
#include "engine/platform/HttpsCurlClient.h"
using DefaultHttpsClient = engine::HttpsCurlClient;
#endif
#include "engine/platform/Settings.h"

namespace engine {

namespace {

// Built on first use, so it does not depend on the start-up order of other globals. Instance and
// SetInstance share this one slot.
ServiceSlot<HttpsClient>& Slot() {
  static ServiceSlot<HttpsClient> slot;
  return slot;
}

// A bad value costs one error line, not the request: 90 seconds with a fallback of 3 is reported
// and 3 is used.
double TimeoutSetting(const Settings& s, const char* key, double fallback) {
  const double seconds = s.GetFloat(key, fallback);
  if (HttpsOptions::ValidTimeout(seconds)) return seconds;
  Log::Errorf(
      "Settings: \"{}\" is {} seconds; a network time-out must be more than 0 and at most {}; "
      "using {}",
      key, seconds, HttpsOptions::kMaxTimeoutSeconds, fallback);
  return fallback;
}

}  // namespace

// Written as comparisons that must hold, because NaN fails each of them; testing for the bad
// ranges instead would let it pass. Exactly 60 is accepted.
bool HttpsOptions::ValidTimeout(double seconds) {
  return seconds > 0.0 && seconds <= kMaxTimeoutSeconds;
}

HttpsOptions HttpsOptions::FromSettings() {
  const Settings& s = Settings::Instance();
  HttpsOptions o;
  o.caFile = s.GetString("tls.caFile", "");
  // The member still holds its in-class default when it is passed as the fallback, so the defaults
  // are stated only in HttpsOptions.
  o.connectTimeoutSeconds = TimeoutSetting(s, "net.connectTimeout", o.connectTimeoutSeconds);
  o.totalTimeoutSeconds = TimeoutSetting(s, "net.totalTimeout", o.totalTimeoutSeconds);
  return o;
}

// Serves clients that do not override it. Status stays 0 and error is set, so Succeeded() is false
// without anything being thrown.
HttpResponse HttpsClient::Post(const std::string&, const HttpHeaders&, const std::string&) {
  HttpResponse r;
  r.error = "this HTTPS client sends no POST";
  return r;
}

HttpsClient& HttpsClient::Instance() {
  return Slot().Get([] { return std::make_unique<DefaultHttpsClient>(); });
}

void HttpsClient::SetInstance(std::unique_ptr<HttpsClient> client) {
  Slot().Set(std::move(client));
}

}  // namespace engine
