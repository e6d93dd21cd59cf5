// The HTTPS client interface the game fetches through, and the process-wide instance.
// Relies on HttpsCurlClient for the real transfers; tests install a fake with SetInstance.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What one request gave. error is empty when a whole response arrived, whatever its status;
// otherwise it says why there is none (no connection, a refused certificate, a time-out, an
// oversized body) and status is 0.
struct HttpResponse {
  long status = 0;
  std::string body;
  std::string error;

  bool Succeeded() const { return error.empty() && status >= 200 && status <= 299; }
};

// One request as the asynchronous client queues it: a GET when body is empty and post is
// false, else a POST of body.
struct HttpRequest {
  std::string url;
  HttpHeaders headers;
  bool post = false;
  std::string body;
};

// Limits and trust for one client. Verification of the peer's chain and host name is not an
// option: it is always on.
struct HttpsOptions {
  std::string caFile;  // PEM file of CAs trusted on top of the system store; "" for none
  double connectTimeoutSeconds = 3.0;
  double totalTimeoutSeconds = 5.0;
  size_t maxBodyBytes = 64 * 1024;

  // The longest either time-out may be: start-up waits on the configuration fetch, and a
  // player who looks at a still screen for a minute has already given up.
  static constexpr double kMaxTimeoutSeconds = 60.0;
  // Whether seconds is a time-out a transfer can keep: more than 0, at most the bound
  // (so neither infinity nor NaN, and it fits libcurl's milliseconds).
  static bool ValidTimeout(double seconds);

  // tls.caFile, net.connectTimeout and net.totalTimeout from Settings::Instance(). A time-out
  // setting that is not ValidTimeout is reported in one error line naming the key and the
  // value, and the default above is kept.
  static HttpsOptions FromSettings();
};

class HttpsClient {
 public:
  virtual ~HttpsClient() = default;

  // A blocking GET of an https:// address with exactly these extra headers. Redirects are
  // never followed: a 3xx comes back as it is.
  virtual HttpResponse Get(const std::string& url, const HttpHeaders& headers) = 0;
  // A blocking POST of body with these headers (the caller names its Content-Type). A client
  // that cannot send one (the browser's, which never blocks) answers with an error.
  virtual HttpResponse Post(const std::string& url, const HttpHeaders& headers,
                            const std::string& body);

  // The client the game uses, a documented singleton: by default a libcurl client that reads
  // its options from the settings at every request. Replace it only while no request runs.
  static HttpsClient& Instance();
  // nullptr restores the default client.
  static void SetInstance(std::unique_ptr<HttpsClient> client);
};

}  // namespace engine
