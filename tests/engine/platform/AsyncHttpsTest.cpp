// The asynchronous HTTPS queue: a request never holds up the caller, answers reach their
// callbacks only in Poll and in the order sent, and a queue that goes drops what is left.
// Relies on AsyncHttps with a transport the test holds back at will.
#include "engine/platform/AsyncHttps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// A transport that answers only once released, and says which thread carried each request.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int started = 0;
  std::vector<std::thread::id> threads;

  AsyncHttps::Transport Transport() {
    return [this](const HttpRequest& r, const HttpsOptions&) {
      std::unique_lock lock(mutex);
      ++started;
      threads.push_back(std::this_thread::get_id());
      changed.notify_all();
      changed.wait(lock, [this] { return open; });
      return HttpResponse{200, (r.post ? "POST " : "GET ") + r.url + " " + r.body, ""};
    };
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  void WaitStarted(int n) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return started >= n; });
  }
};

// Polls until want answers are in, for at most a few seconds.
void PollUntil(AsyncHttps& client, const std::vector<std::string>& got, size_t want) {
  for (int i = 0; i < 500 && got.size() < want; ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(AsyncHttpsTest, AnswersArriveInPollOnTheCallersThreadInTheOrderSent) {
  Gate gate;
  AsyncHttps client(gate.Transport());
  std::vector<std::string> got;
  std::vector<std::thread::id> callbackThreads;
  for (const char* path : {"/a", "/b", "/c"}) {
    HttpRequest r;
    r.url = std::string("https://x") + path;
    r.post = path[1] != 'b';
    r.body = r.post ? "{}" : "";
    client.Send(r, [&](HttpResponse response) {
      got.push_back(response.body);
      callbackThreads.push_back(std::this_thread::get_id());
    });
  }
  // Send came back while the transport is held: nothing waits on the network.
  gate.WaitStarted(1);
  client.Poll();
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(client.outstanding(), 3u);

  gate.Open();
  PollUntil(client, got, 3);
  EXPECT_EQ(got, (std::vector<std::string>{"POST https://x/a {}", "GET https://x/b ",
                                           "POST https://x/c {}"}));
  EXPECT_EQ(client.outstanding(), 0u);
  for (std::thread::id id : callbackThreads) EXPECT_EQ(id, std::this_thread::get_id());
  for (std::thread::id id : gate.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(AsyncHttpsTest, ACallbackMaySendAgainAndItsAnswerComesAtALaterPoll) {
  Gate gate;
  gate.Open();
  AsyncHttps client(gate.Transport());
  std::vector<std::string> got;
  HttpRequest first;
  first.url = "https://x/first";
  client.Send(first, [&](HttpResponse r) {
    got.push_back(r.body);
    HttpRequest second;
    second.url = "https://x/second";
    client.Send(second, [&](HttpResponse r2) { got.push_back(r2.body); });
  });
  PollUntil(client, got, 2);
  EXPECT_EQ(got, (std::vector<std::string>{"GET https://x/first ", "GET https://x/second "}));
}

TEST(AsyncHttpsTest, AQueueThatGoesRunsNoCallbackOfWhatIsLeft) {
  Gate gate;
  int called = 0;
  std::thread opener;
  {
    AsyncHttps client(gate.Transport());
    for (int i = 0; i < 3; ++i)
      client.Send(HttpRequest{"https://x", {}, false, ""}, [&](HttpResponse) { ++called; });
    gate.WaitStarted(1);
    // The request in flight ends (as a time-out would end it) while the queue is going.
    opener = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      gate.Open();
    });
  }
  opener.join();
  EXPECT_EQ(called, 0);
  EXPECT_EQ(gate.started, 1) << "requests not yet started are not carried out";
}

}  // namespace
}  // namespace engine
