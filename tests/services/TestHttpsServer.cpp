// A one-connection-at-a-time HTTPS server on 127.0.0.1 for the fetch tests.
// Relies on OpenSSL, POSIX sockets and poll; every wait is bounded by the stop flag.
#include "tests/services/TestHttpsServer.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace aerolune::test {

namespace {

// Serves canned HTTPS replies on loopback from a background thread and records what each client
// sent. Run accepts one connection at a time and hands it to Serve, which copies the reply and the
// behaviour when it begins, so a change made during a connection applies from the next one. The
// mutex guards those two and the recorded requests, while an atomic flag ends the polling waits.
// The destructor sets that flag and joins the thread before it closes the socket and frees the
// context that the thread uses.
constexpr int kPollMs = 20;
// Tested before each read of up to 4096 bytes, so a head can end up larger than this: 16383 bytes
// plus one full read gives 20479.
constexpr size_t kMaxRequestHead = 16 * 1024;

std::string ReasonFor(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 403:
      return "Forbidden";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

// Leaves the socket bound but not listening: the server calls listen itself, and RefusingPort
// relies on nobody doing so.
int BindLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("test server: socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    throw std::runtime_error("test server: bind failed");
  }
  socklen_t len = sizeof addr;
  // Binding to port 0 made the system pick a free port, and this reads back which one it was.
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

// Waits for the socket to be readable; false once the server is stopping.
template <typename StopFn>
bool WaitReadable(int fd, StopFn stopping) {
  // Waiting in 20 ms slices lets a stop be noticed soon after it is set. poll also reports a
  // hang-up or an error as a result above 0, so true does not promise that there is data.
  while (!stopping()) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kPollMs) > 0) return true;
  }
  return false;
}

}  // namespace

TestHttpsServer::TestHttpsServer(const std::string& certFile, const std::string& keyFile) {
  // A client that gives up mid-reply must not take the test process down with it.
  signal(SIGPIPE, SIG_IGN);
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx || SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
    // SSL_CTX_free accepts null, so this also covers a failed SSL_CTX_new.
    SSL_CTX_free(ctx);
    throw std::runtime_error("test server: cannot load the certificate");
  }
  context_ = ctx;
  listenFd_ = BindLoopback(port_);
  if (listen(listenFd_, 8) != 0) throw std::runtime_error("test server: listen failed");
  SetReply(200, "{\"params\":{}}");
  // Started last, because Run uses the context, the listening socket and the reply at once.
  thread_ = std::thread([this] { Run(); });
}

TestHttpsServer::~TestHttpsServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  close(listenFd_);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

void TestHttpsServer::SetReply(int status, const std::string& body,
                               const std::string& extraHeaders) {
  // Content-Length counts the body's bytes, 13 for the default {"params":{}}. extraHeaders is
  // placed between two header lines, so each header in it must end with its own \r\n.
  SetRawReply(
      fmt::format("HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\n{}"
                  "Connection: close\r\n\r\n{}",
                  status, ReasonFor(status), body.size(), extraHeaders, body));
}

void TestHttpsServer::SetRawReply(std::string bytes) {
  std::lock_guard lock(mutex_);
  reply_ = std::move(bytes);
}

void TestHttpsServer::SetBehaviour(Behaviour behaviour) {
  std::lock_guard lock(mutex_);
  behaviour_ = behaviour;
}

std::vector<std::string> TestHttpsServer::bodies() const {
  std::lock_guard lock(mutex_);
  return bodies_;
}

std::vector<std::string> TestHttpsServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void TestHttpsServer::Run() {
  const auto stopping = [this] { return StopRequested(); };
  while (WaitReadable(listenFd_, stopping)) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Serve(fd);
    close(fd);
  }
}

void TestHttpsServer::Serve(int fd) {
  const auto stopping = [this] { return StopRequested(); };
  Behaviour behaviour;
  std::string reply;
  {
    std::lock_guard lock(mutex_);
    behaviour = behaviour_;
    reply = reply_;
  }
  // Until the client hangs up, the test ends or the hold's bound passes, whichever comes first.
  const auto holdOpen = [&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kMaxHoldSeconds);
    const auto holding = [&] { return stopping() || std::chrono::steady_clock::now() > until; };
    char byte;
    // MSG_PEEK leaves a waiting byte in place, so the socket stays readable and poll returns at
    // once; the pause keeps this loop from spinning. A recv result of 0 or less ends the hold.
    while (WaitReadable(fd, holding))
      if (recv(fd, &byte, 1, MSG_PEEK) <= 0)
        return;
      else if (!StopRequested())
        poll(nullptr, 0, kPollMs);
  };
  if (behaviour == Behaviour::SilentBeforeTls) {
    holdOpen();
    return;
  }

  // Bounded blocking I/O from here on, so a client that stalls cannot hold the thread.
  timeval limit{2, 0};
  // The limit applies to each socket read or write, not to the whole connection. A read that times
  // out makes SSL_read return 0 or less, which ends the loops below.
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
  SSL_set_fd(ssl, fd);
  if (SSL_accept(ssl) != 1) {  // e.g. the client refused our certificate
    // OpenSSL keeps its error queue per thread, and this thread serves the next client too, so old
    // entries are dropped.
    ERR_clear_error();
    SSL_free(ssl);
    return;
  }
  if (behaviour == Behaviour::SilentAfterHandshake) {
    holdOpen();
    SSL_free(ssl);
    return;
  }
  std::string head;
  char buffer[4096];
  // The whole head is searched again after each read, since the blank line can be split between
  // two reads. The last read may also bring the first bytes of the body.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestHead) {
    const int n = SSL_read(ssl, buffer, sizeof buffer);
    if (n <= 0) break;
    head.append(buffer, static_cast<size_t>(n));
  }
  // A body announced by Content-Length is read whole before the reply, as a server would.
  const size_t headEnd = head.find("\r\n\r\n");
  std::string body = headEnd == std::string::npos ? "" : head.substr(headEnd + 4);
  const std::string headOnly = head.substr(0, headEnd);
  // The leading \r\n ties the match to the start of a header line, and the match is
  // case-sensitive. The searched text is 18 characters long, so at + 18 is the first digit; stoul
  // stops at the line's end.
  if (const size_t at = headOnly.find("\r\nContent-Length: "); at != std::string::npos) {
    const size_t length = std::stoul(headOnly.substr(at + 18));
    while (body.size() < length) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) break;
      body.append(buffer, static_cast<size_t>(n));
    }
  }
  {
    // Recorded before the reply goes out, so a client that has its answer already finds its
    // request here. Both lists grow under one lock, which keeps their indexes in step.
    std::lock_guard lock(mutex_);
    requests_.push_back(headOnly);
    bodies_.push_back(std::move(body));
  }
  if (behaviour == Behaviour::SilentAfterRequest) {
    holdOpen();
  } else {
    size_t sent = 0;
    while (sent < reply.size()) {
      const int n = SSL_write(ssl, reply.data() + sent, static_cast<int>(reply.size() - sent));
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    // Sends the TLS close notice, by which a client can tell a finished reply from a cut one when
    // no length was given.
    SSL_shutdown(ssl);
  }
  ERR_clear_error();
  SSL_free(ssl);
}

RefusingPort::RefusingPort() {
  fd_ = BindLoopback(port_);
}

RefusingPort::~RefusingPort() {
  close(fd_);
}

}  // namespace aerolune::test
