// The data folder's lock: flock on a file kept in the folder, closed on exec so that a program
// the game starts (the URL opener) never keeps it alive after the game has gone.
// Relies on POSIX open/flock; the browser keeps one store per tab by other means.
#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace engine {

FolderLock FolderLock::Take(const std::string& dir, std::string& error) {
  FolderLock lock;
#ifdef __EMSCRIPTEN__
  (void)dir;
  (void)error;
  lock.outcome_ = Outcome::Held;
#else
  const std::string path = (std::filesystem::path(dir) / kFileName).string();
  lock.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock.fd_ < 0) {
    error = path + ": " + std::strerror(errno);
    return lock;
  }
  int rc;
  do {
    rc = ::flock(lock.fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    lock.outcome_ = Outcome::Held;
  } else {
    lock.outcome_ = errno == EWOULDBLOCK ? Outcome::InUse : Outcome::Failed;
    if (lock.outcome_ == Outcome::Failed) error = path + ": " + std::strerror(errno);
    lock.Release();
  }
#endif
  return lock;
}

FolderLock::~FolderLock() {
  Release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), outcome_(other.outcome_) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    outcome_ = other.outcome_;
  }
  return *this;
}

void FolderLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
