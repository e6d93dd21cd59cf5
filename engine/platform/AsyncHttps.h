// HTTPS requests that never hold up a frame: each runs away from the main thread (a worker
// thread with libcurl on the desktop, the page's fetch in the browser) and its answer is handed
// to its callback on the main thread, at the next Poll.
// Relies on HttpsCurlClient or BrowserFetchClient and HttpsOptions read when a request is sent.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/platform/HttpsClient.h"

namespace engine {

class AsyncHttps {
 public:
  // Carries one request out, blocking, away from the main thread; options are the client's
  // limits as the settings had them when the request was sent.
  using Transport = std::function<HttpResponse(const HttpRequest&, const HttpsOptions&)>;
  using Done = std::function<void(HttpResponse)>;

  // The platform's own transport.
  AsyncHttps();
  // Another transport (tests): on the desktop it still runs on the worker thread.
  explicit AsyncHttps(Transport transport);
  // Waits for the request being carried out (bounded by its time-outs); answers not yet
  // polled and requests not yet started are dropped without their callbacks.
  ~AsyncHttps();
  AsyncHttps(const AsyncHttps&) = delete;
  AsyncHttps& operator=(const AsyncHttps&) = delete;

  // Queues request; done runs on the main thread inside a later Poll, exactly once. Requests
  // are carried out one at a time, in the order sent.
  void Send(HttpRequest request, Done done);
  // Runs the callbacks of the answers in, in the order their requests were sent. Main thread.
  void Poll();
  // Requests sent whose callbacks have not run yet.
  size_t outstanding() const;

  // The game's instance, a documented singleton polled once a frame by the game session.
  static AsyncHttps& Instance();
  // nullptr restores the platform's own on next use.
  static void SetInstance(std::unique_ptr<AsyncHttps> client);

 private:
  struct Job {
    HttpRequest request;
    HttpsOptions options;
    Done done;
    HttpResponse response;
  };
  void Work();
  void Finished(std::unique_ptr<Job> job);

  Transport transport_;
  // The page's fetch carries requests; no thread. Read by the browser build only.
  [[maybe_unused]] bool browser_ = false;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<Job>> waiting_;
  std::deque<std::unique_ptr<Job>> answered_;
  size_t outstanding_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
