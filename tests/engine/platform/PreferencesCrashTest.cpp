// Kills a writing process at random moments and checks no reported write was lost.
// Relies on fork, a pipe for "this write returned" reports and SIGKILL, so nothing can flush late.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

using engine::testing::LogCapture;
using engine::testing::TempDir;

// Appending rather than "k" + std::to_string(i): g++ 12 at -O3 reports a false -Wrestrict
// overlap inside that operator+.
std::string Key(int i) {
  std::string key = "k";
  key += std::to_string(i);
  return key;
}

[[noreturn]] void WriteUntilKilled(const std::string& dataDir, int reportFd) {
  auto prefs = Preferences::Open(dataDir);
  for (int i = 0; i < 10'000'000; ++i) {
    prefs->SetInt(Key(i), i);
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
  }
  _exit(0);
}

// Reads whole ints from fd until the deadline (or, with no deadline, until end of file).
void Collect(int fd, std::vector<int>& out, std::string& partial,
             std::optional<std::chrono::steady_clock::time_point> deadline) {
  for (;;) {
    int timeoutMs = -1;
    if (deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          *deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      timeoutMs = static_cast<int>(left.count());
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    partial.append(buffer, static_cast<size_t>(n));
    while (partial.size() >= sizeof(int)) {
      int value;
      std::memcpy(&value, partial.data(), sizeof value);
      out.push_back(value);
      partial.erase(0, sizeof value);
    }
  }
}

TEST(PreferencesCrashTest, EveryReportedWriteSurvivesSigkill) {
  std::random_device seedSource;
  const unsigned seed = seedSource();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(30, 300);

  size_t totalReported = 0;
  for (int trial = 0; trial < 5; ++trial) {
    SCOPED_TRACE(::testing::Message() << "trial " << trial);
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(dir.Path().string(), fds[1]);
    }
    close(fds[1]);

    std::vector<int> reported;
    std::string partial;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(random));
    Collect(fds[0], reported, partial, deadline);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited early";
    Collect(fds[0], reported, partial, std::nullopt);  // reports still in the pipe count too
    close(fds[0]);

    LogCapture log;
    auto prefs = Preferences::Open(dir.Path().string());
    EXPECT_TRUE(log.Errors().empty()) << "the killed store did not reopen cleanly";
    for (size_t i = 0; i < reported.size(); ++i) {
      ASSERT_EQ(reported[i], static_cast<int>(i));
      ASSERT_EQ(prefs->GetInt(Key(static_cast<int>(i)), -1), static_cast<int>(i))
          << "write " << i << " of " << reported.size() << " reported committed but lost";
    }
    totalReported += reported.size();
  }
  EXPECT_GT(totalReported, 0u) << "the child never got a write in; the test proved nothing";
}

}  // namespace
}  // namespace engine
