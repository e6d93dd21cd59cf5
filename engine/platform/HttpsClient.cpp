// The HTTPS client singleton and the options read from the settings.
// Relies on Settings for tls.caFile and the two time-outs, HttpsCurlClient as the default
// (BrowserFetchClient in the browser).
#include "engine/platform/HttpsClient.h"

#include <mutex>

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

struct ClientSlot {
  std::mutex mutex;
  std::unique_ptr<HttpsClient> client;
};

ClientSlot& Slot() {
  static ClientSlot slot;
  return slot;
}

}  // namespace

HttpsOptions HttpsOptions::FromSettings() {
  const Settings& s = Settings::Instance();
  HttpsOptions o;
  o.caFile = s.GetString("tls.caFile", "");
  o.connectTimeoutSeconds = s.GetFloat("net.connectTimeout", o.connectTimeoutSeconds);
  o.totalTimeoutSeconds = s.GetFloat("net.totalTimeout", o.totalTimeoutSeconds);
  return o;
}

HttpsClient& HttpsClient::Instance() {
  auto& slot = Slot();
  std::lock_guard lock(slot.mutex);
  if (!slot.client) slot.client = std::make_unique<DefaultHttpsClient>();
  return *slot.client;
}

void HttpsClient::SetInstance(std::unique_ptr<HttpsClient> client) {
  auto& slot = Slot();
  std::lock_guard lock(slot.mutex);
  slot.client = std::move(client);
}

}  // namespace engine
