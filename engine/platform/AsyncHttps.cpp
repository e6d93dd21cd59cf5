// The asynchronous HTTPS queue: a worker thread on the desktop, fetch callbacks in the browser,
// and the hand-over of answers to the main thread.
// Relies on HttpsCurlClient (desktop) or BrowserFetchClient (browser) and ServiceSlot.
#include "engine/platform/AsyncHttps.h"

#include <utility>

#include "engine/platform/ServiceSlot.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserFetchClient.h"
#else
#include "engine/platform/HttpsCurlClient.h"
#endif

namespace engine {

namespace {

ServiceSlot<AsyncHttps>& Slot() {
  static ServiceSlot<AsyncHttps> slot;
  return slot;
}

}  // namespace

AsyncHttps::AsyncHttps() {
#ifdef __EMSCRIPTEN__
  browser_ = true;
#else
  transport_ = [](const HttpRequest& r, const HttpsOptions& options) {
    HttpsCurlClient client(options);
    return r.post ? client.Post(r.url, r.headers, r.body) : client.Get(r.url, r.headers);
  };
#endif
}

AsyncHttps::AsyncHttps(Transport transport) : transport_(std::move(transport)) {}

AsyncHttps::~AsyncHttps() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
#ifdef __EMSCRIPTEN__
  BrowserFetchClient::Forget(this);
#endif
}

void AsyncHttps::Send(HttpRequest request, Done done) {
  auto job = std::make_unique<Job>();
  job->request = std::move(request);
  // Settings are read on the main thread only.
  job->options = HttpsOptions::FromSettings();
  job->done = std::move(done);
  ++outstanding_;
#ifdef __EMSCRIPTEN__
  if (browser_) {
    Job* raw = job.release();
    BrowserFetchClient::Request(this, raw->request, [this, raw](HttpResponse response) {
      std::unique_ptr<Job> owned(raw);
      owned->response = std::move(response);
      Finished(std::move(owned));
    });
    return;
  }
  // No threads in the page: a test's transport answers at once, handed over at the next Poll.
  job->response = transport_(job->request, job->options);
  Finished(std::move(job));
#else
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(job));
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  wake_.notify_one();
#endif
}

void AsyncHttps::Work() {
  for (;;) {
    std::unique_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
    }
    job->response = transport_(job->request, job->options);
    Finished(std::move(job));
  }
}

void AsyncHttps::Finished(std::unique_ptr<Job> job) {
  std::lock_guard lock(mutex_);
  answered_.push_back(std::move(job));
}

void AsyncHttps::Poll() {
  std::deque<std::unique_ptr<Job>> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(answered_);
  }
  for (auto& job : ready) {
    --outstanding_;
    // A callback may send again; the new request joins the queue for a later Poll.
    if (job->done) job->done(std::move(job->response));
  }
}

size_t AsyncHttps::outstanding() const {
  return outstanding_;
}

AsyncHttps& AsyncHttps::Instance() {
  return Slot().Get([] { return std::make_unique<AsyncHttps>(); });
}

void AsyncHttps::SetInstance(std::unique_ptr<AsyncHttps> client) {
  Slot().Set(std::move(client));
}

}  // namespace engine
