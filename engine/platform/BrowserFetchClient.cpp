// The browser's fetch behind HttpsClient: a JS request per prefetch, its answer kept by URL.
// Relies on emscripten (EM_JS, an exported completion function) and HttpsOptions.
#include "engine/platform/BrowserFetchClient.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

struct Pending {
  std::string url;
  std::function<void()> done;
  // Set for a request of AsyncHttps: the answer goes here instead of the store by URL.
  const void* owner = nullptr;
  std::function<void(HttpResponse)> answer;
};

std::map<int, Pending>& PendingFetches() {
  static std::map<int, Pending> pending;
  return pending;
}

std::map<std::string, HttpResponse>& Answers() {
  static std::map<std::string, HttpResponse> answers;
  return answers;
}

// Time-outs as the desktop client has them: no response head within the connect time-out, or
// no whole body within the total one, aborts. A body over the cap fails the request instead of
// being cut; a redirect is not followed and comes back as an error.
// clang-format off
EM_JS(void, aerolune_start_fetch, (int id, const char* url, const char* headersJson,
                                   const char* body, double connectMs, double totalMs,
                                   double maxBytes), {
  const address = UTF8ToString(url);
  const headers = JSON.parse(UTF8ToString(headersJson));
  const payload = body ? UTF8ToString(body) : null;
  const finish = (status, body, error) => {
    const bodyPtr = allocateUTF8(body);
    const errorPtr = allocateUTF8(error);
    Module._aerolune_fetch_done(id, status, bodyPtr, lengthBytesUTF8(body), errorPtr);
    _free(bodyPtr);
    _free(errorPtr);
  };
  const controller = new AbortController();
  let why = "";
  const abortFor = (reason) => { why = reason; controller.abort(); };
  const connectTimer = setTimeout(() => abortFor("no answer within the connect time-out"), connectMs);
  const totalTimer = setTimeout(() => abortFor("no whole answer within the time-out"), totalMs);
  (async () => {
    const init = {headers, redirect: "manual", cache: "no-store", credentials: "omit",
                  signal: controller.signal};
    if (payload !== null) { init.method = "POST"; init.body = payload; }
    const response = await fetch(address, init);
    clearTimeout(connectTimer);
    if (response.type === "opaqueredirect") throw new Error("a redirect, which is not followed");
    const reader = response.body.getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      size += value.length;
      if (size > maxBytes) {
        abortFor("the answer is larger than " + maxBytes + " bytes");
        throw new Error(why);
      }
      parts.push(value);
    }
    const all = new Uint8Array(size);
    let at = 0;
    for (const p of parts) { all.set(p, at); at += p.length; }
    return {status: response.status, body: new TextDecoder().decode(all)};
  })().then(
      (r) => { clearTimeout(totalTimer); finish(r.status, r.body, ""); },
      (e) => {
        clearTimeout(connectTimer);
        clearTimeout(totalTimer);
        finish(0, "", why || ("fetch failed: " + (e && e.message ? e.message : e)));
      });
});
// clang-format on

}  // namespace

namespace {

int NextId() {
  static int nextId = 1;
  return nextId++;
}

// Why url is not fetched at all, or "".
std::string Refusal(const std::string& url) {
  if (url.rfind("https://", 0) != 0) return "only https:// addresses are fetched";
  const std::string authority = url.substr(8, url.find_first_of("/?#", 8) - 8);
  if (authority.find('@') != std::string::npos)
    return "the address carries a user name or password, which is never sent";
  return "";
}

}  // namespace

void BrowserFetchClient::Request(const void* owner, const HttpRequest& request,
                                 std::function<void(HttpResponse)> answer) {
  if (const std::string why = Refusal(request.url); !why.empty()) {
    answer(HttpResponse{0, "", why});
    return;
  }
  const HttpsOptions o = HttpsOptions::FromSettings();
  nlohmann::json h = nlohmann::json::object();
  for (const auto& [name, value] : request.headers) h[name] = value;
  const int id = NextId();
  Pending p;
  p.url = request.url;
  p.owner = owner;
  p.answer = std::move(answer);
  PendingFetches()[id] = std::move(p);
  aerolune_start_fetch(id, request.url.c_str(), h.dump().c_str(),
                       request.post ? request.body.c_str() : nullptr,
                       o.connectTimeoutSeconds * 1000.0, o.totalTimeoutSeconds * 1000.0,
                       static_cast<double>(o.maxBodyBytes));
}

void BrowserFetchClient::Forget(const void* owner) {
  for (auto& [id, p] : PendingFetches())
    if (p.owner == owner) p.answer = nullptr;
}

void BrowserFetchClient::Prefetch(const std::string& url, const HttpHeaders& headers,
                                  std::function<void()> done) {
  if (url.rfind("https://", 0) != 0) {
    Answers()[url] = HttpResponse{0, "", "only https:// addresses are fetched"};
    done();
    return;
  }
  // As on the desktop: credentials in the address are never sent, nor quoted in an error
  // (the browser's own refusal would quote the whole address).
  const std::string authority = url.substr(8, url.find_first_of("/?#", 8) - 8);
  if (authority.find('@') != std::string::npos) {
    Answers()[url] =
        HttpResponse{0, "", "the address carries a user name or password, which is never sent"};
    done();
    return;
  }
  const HttpsOptions o = HttpsOptions::FromSettings();
  nlohmann::json h = nlohmann::json::object();
  for (const auto& [name, value] : headers) h[name] = value;
  const int id = NextId();
  PendingFetches()[id] = Pending{url, std::move(done), nullptr, nullptr};
  aerolune_start_fetch(id, url.c_str(), h.dump().c_str(), nullptr, o.connectTimeoutSeconds * 1000.0,
                       o.totalTimeoutSeconds * 1000.0, static_cast<double>(o.maxBodyBytes));
}

HttpResponse BrowserFetchClient::Get(const std::string& url, const HttpHeaders&) {
  auto it = Answers().find(url);
  if (it == Answers().end()) return HttpResponse{0, "", "no answer was fetched for this address"};
  HttpResponse answer = std::move(it->second);
  Answers().erase(it);
  return answer;
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void aerolune_fetch_done(int id, int status, const char* body,
                                                         int length, const char* error) {
  auto& pending = engine::PendingFetches();
  auto it = pending.find(id);
  if (it == pending.end()) return;
  engine::Pending p = std::move(it->second);
  pending.erase(it);
  if (p.owner) {
    if (p.answer)
      p.answer(engine::HttpResponse{status, std::string(body, static_cast<size_t>(length)), error});
    return;
  }
  engine::Answers()[p.url] =
      engine::HttpResponse{status, std::string(body, static_cast<size_t>(length)), error};
  if (p.done) p.done();
}
