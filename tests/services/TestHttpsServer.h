// A one-connection-at-a-time HTTPS server on 127.0.0.1 for the fetch tests.
// Relies on OpenSSL for TLS and a thread of its own that stops when the object goes.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace aerolune::test {

class TestHttpsServer {
 public:
  enum class Behaviour {
    Answer,                // sends the reply, then closes
    SilentBeforeTls,       // accepts the connection and never starts the handshake
    SilentAfterHandshake,  // completes TLS, then reads nothing and sends nothing
    SilentAfterRequest     // completes TLS, reads the request, never answers
  };
  // A silent connection is held at most this long, so a client without a working time-out
  // sees the connection close (and its test fail) instead of hanging the suite.
  static constexpr int kMaxHoldSeconds = 20;

  // Listens on an ephemeral loopback port with the given PEM certificate and key.
  TestHttpsServer(const std::string& certFile, const std::string& keyFile);
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  int port() const { return port_; }
  std::string baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

  // A reply with Content-Length and Connection: close.
  void SetReply(int status, const std::string& body, const std::string& extraHeaders = "");
  // Exactly these bytes, e.g. a body that runs to the close with no length given.
  void SetRawReply(std::string bytes);
  void SetBehaviour(Behaviour behaviour);

  // The head (request line and headers) of every request read so far.
  std::vector<std::string> requests() const;
  // The body of every request read so far (empty without a Content-Length).
  std::vector<std::string> bodies() const;

 private:
  void Run();
  void Serve(int fd);
  bool StopRequested() const { return stop_.load(); }

  void* context_ = nullptr;  // SSL_CTX, kept opaque so the header needs no OpenSSL
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string reply_;
  Behaviour behaviour_ = Behaviour::Answer;
  std::vector<std::string> requests_;
  std::vector<std::string> bodies_;
  std::thread thread_;
};

// A loopback port with nothing listening: connections to it are refused. The port stays
// bound (without listen) for the object's life, so no other test can take it meanwhile.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace aerolune::test
