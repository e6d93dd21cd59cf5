// HTTPS in the browser: the page's own fetch, with the desktop client's time-outs, body cap
// and no redirects. A page cannot block on the network, so answers are fetched ahead (while
// the game waits, as a blocking request would make it) and Get hands the stored one over.
// Relies on emscripten's JS glue and HttpsOptions from the settings.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/platform/HttpsClient.h"

namespace engine {

class BrowserFetchClient : public HttpsClient {
 public:
  // Starts a fetch of url; done runs once it has an answer or has failed, and Get(url) then
  // returns that answer (once). The browser does the certificate checks; only https:// goes.
  static void Prefetch(const std::string& url, const HttpHeaders& headers,
                       std::function<void()> done);

  // A GET or POST through fetch whose answer goes to answer (once), for AsyncHttps: owner
  // names the queue it belongs to, so Forget(owner) drops the answers of one that went.
  static void Request(const void* owner, const HttpRequest& request,
                      std::function<void(HttpResponse)> answer);
  static void Forget(const void* owner);

  // The answer fetched ahead for url, or an error saying there is none.
  HttpResponse Get(const std::string& url, const HttpHeaders& headers) override;
};

}  // namespace engine
