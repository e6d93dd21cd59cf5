// The real HTTPS client: one blocking libcurl transfer (GET or POST) per request, verified with
// OpenSSL. Relies on libcurl (OpenSSL flavour) and the system CA store, plus an optional extra CA
// file.
#pragma once

#include <optional>

#include "engine/platform/HttpsClient.h"

namespace engine {

// Only https:// addresses; peer and host-name verification always on; no redirects; the body
// read whole up to the options' cap, and a larger one fails the request instead of being cut.
class HttpsCurlClient : public HttpsClient {
 public:
  // Reads HttpsOptions::FromSettings() at every request, so changed settings apply at once.
  HttpsCurlClient() = default;
  explicit HttpsCurlClient(HttpsOptions options) : fixed_(std::move(options)) {}

  HttpResponse Get(const std::string& url, const HttpHeaders& headers) override;
  HttpResponse Post(const std::string& url, const HttpHeaders& headers,
                    const std::string& body) override;

 private:
  // body null: a GET.
  HttpResponse Transfer(const std::string& url, const HttpHeaders& headers,
                        const std::string* body);

  std::optional<HttpsOptions> fixed_;
};

}  // namespace engine
